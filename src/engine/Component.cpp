#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Slabs.h"

namespace engine {

void* Component::operator new(std::size_t size) {
    return slabs::Take(size);
}

void Component::operator delete(void* place, std::size_t size) {
    slabs::Give(place, size);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ != nullptr) object_->runtime().Refresh(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine) return {};
    // enabled_ plays no part: a disabled component on an active object can still start routines.
    if (object_ == nullptr || destroying_ || object_->IsDestroying() || !object_->activeInHierarchy()) {
        Log::Warning("Routine not started: object '" +
                     (object_ == nullptr ? std::string("?") : object_->name()) + "' is not active");
        return {};
    }
    return object_->runtime().scheduler().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (object_ != nullptr) object_->runtime().scheduler().Stop(handle);
}

void Component::StopAllRoutines() {
    if (object_ != nullptr) object_->runtime().scheduler().StopAll(*this);
}

}  // namespace engine
