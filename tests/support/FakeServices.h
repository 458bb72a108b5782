/*
 * Owns one object for each installed service and hands out references to them, so a test can
 * script and inspect what the program reaches through Services. The installed set is reached
 * through static calls, so keep one FakeServices alive at a time: destroying either of two clears
 * the services for both.
 */
#pragma once

#include <memory>

#include "services/Services.h"
#include "support/FakeAnalytics.h"
#include "support/FakeBackend.h"
#include "support/FakeDeviceInfo.h"
#include "support/FakeGameServices.h"
#include "support/FakeLinks.h"
#include "support/FakePreferenceStore.h"
#include "support/FakeRewardedVideos.h"
#include "support/FakeSaveStore.h"
#include "support/FakeWebClient.h"

namespace testing_support {

// Installs a fake of every service for the life of the object, and takes them out again.
class FakeServices {
public:
    FakeServices();
    ~FakeServices();
    // Not copyable, since a copy's destructor would clear the services while the first object is
    // still in use.
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    // The pointers are filled in the constructor and not replaced afterwards, so the accessors
    // need no null check.
    services::Settings& settings() { return *settings_; }
    services::FakePreferenceStore& preferences() { return *preferences_; }
    services::FakeSaveStore& saves() { return *saves_; }
    services::FakeWebClient& web() { return *web_; }
    services::FakeDeviceInfo& device() { return *device_; }
    services::FakeBackend& backend() { return *backend_; }
    services::FakeGameServices& gameServices() { return *gameServices_; }
    services::FakeRewardedVideos& videos() { return *videos_; }
    services::FakeAnalytics& analytics() { return *analytics_; }
    services::FakeLinks& links() { return *links_; }

private:
    // Shared pointers, so that the installed set and this object can refer to the same instances.
    std::shared_ptr<services::Settings> settings_;
    std::shared_ptr<services::FakePreferenceStore> preferences_;
    std::shared_ptr<services::FakeSaveStore> saves_;
    std::shared_ptr<services::FakeWebClient> web_;
    std::shared_ptr<services::FakeDeviceInfo> device_;
    std::shared_ptr<services::FakeBackend> backend_;
    std::shared_ptr<services::FakeGameServices> gameServices_;
    std::shared_ptr<services::FakeRewardedVideos> videos_;
    std::shared_ptr<services::FakeAnalytics> analytics_;
    std::shared_ptr<services::FakeLinks> links_;
};

}  // namespace testing_support
