#pragma once

#include <memory>

#include "services/Analytics.h"
#include "services/BackendService.h"
#include "services/DeviceInfo.h"
#include "services/GameServices.h"
#include "services/Links.h"
#include "services/PreferenceStore.h"
#include "services/RewardedVideos.h"
#include "services/SaveStore.h"
#include "services/Settings.h"
#include "services/WebClient.h"

namespace services {

// Every service the game runs on.
struct ServiceSet {
    std::shared_ptr<Settings> settings;
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<SaveStore> saves;
    std::shared_ptr<WebClient> web;
    std::shared_ptr<DeviceInfo> device;
    std::shared_ptr<BackendService> backend;
    std::shared_ptr<GameServices> gameServices;
    std::shared_ptr<RewardedVideos> videos;
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<Links> links;
};

// The installed services: the program installs the real ones, a test installs fakes. Reading a
// service that was never installed is a fault of the program: it is logged and the program stops.
class Services {
public:
    static void Install(ServiceSet set);
    static void Clear();
    static bool Installed();

    static Settings& settings();
    static PreferenceStore& preferences();
    static SaveStore& saves();
    static WebClient& web();
    static DeviceInfo& device();
    static BackendService& backend();
    static GameServices& gameServices();
    static RewardedVideos& videos();
    static Analytics& analytics();
    static Links& links();

    static const ServiceSet& set();
};

}  // namespace services
