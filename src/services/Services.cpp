/*
 * Keeps one process-wide ServiceSet and hands out references to its members. Install or Clear
 * swaps the whole set, and each accessor passes its pointer through Need, which logs and aborts on
 * null. A returned reference does not share ownership, so it must not be kept across an Install or
 * Clear.
 */
#include "services/Services.h"

#include <cstdlib>
#include <string>

#include "engine/Log.h"

namespace services {
namespace {

// Built on the first call, so it is ready even for code that runs during static initialization.
ServiceSet& Current() {
    static ServiceSet set;
    return set;
}

template <class T>
T& Need(const std::shared_ptr<T>& service, const char* name) {
    if (!service) {
        engine::Log::Error(std::string("Service used before it was installed: ") + name);
        std::abort();
    }
    return *service;
}

}  // namespace

void Services::Install(ServiceSet set) {
    Current() = std::move(set);
}
void Services::Clear() {
    Current() = ServiceSet{};
}
// Looks at settings alone; a set with other members missing still counts as installed.
bool Services::Installed() {
    return Current().settings != nullptr;
}
const ServiceSet& Services::set() {
    return Current();
}

Settings& Services::settings() {
    return Need(Current().settings, "settings");
}
PreferenceStore& Services::preferences() {
    return Need(Current().preferences, "preferences");
}
SaveStore& Services::saves() {
    return Need(Current().saves, "save store");
}
WebClient& Services::web() {
    return Need(Current().web, "web client");
}
DeviceInfo& Services::device() {
    return Need(Current().device, "device information");
}
BackendService& Services::backend() {
    return Need(Current().backend, "back-end");
}
GameServices& Services::gameServices() {
    return Need(Current().gameServices, "game services");
}
RewardedVideos& Services::videos() {
    return Need(Current().videos, "rewarded videos");
}
Analytics& Services::analytics() {
    return Need(Current().analytics, "usage statistics");
}
Links& Services::links() {
    return Need(Current().links, "links");
}

}  // namespace services
