/*
 * Measures a phase as the difference of two tick readings, so 200000 ticks give 0.2 s; without a
 * runtime a reading is 0.
 */
#include "widgets/PhaseClock.h"

#include "engine/Runtime.h"

namespace game {
namespace {

std::int64_t ScaledTicks() {
    engine::Runtime* r = engine::Runtime::Current();
    return r == nullptr ? 0 : r->time().scaledTicks();
}

}  // namespace

void PhaseClock::Restart() {
    start_ = ScaledTicks();
}

float PhaseClock::Elapsed() const {
    return static_cast<float>(static_cast<double>(ScaledTicks() - start_) / 1e6);
}

}  // namespace game
