#include "services/DesktopServices.h"

#include <string>

#include "engine/Log.h"
#include "services/CurlWebClient.h"
#include "services/DesktopLinks.h"
#include "services/FaultMode.h"
#include "services/FileAnalytics.h"
#include "services/LocalBackend.h"
#include "services/LocalDeviceInfo.h"
#include "services/LocalGameServices.h"
#include "services/ServiceOverlay.h"
#include "services/SimulatedVideos.h"
#include "services/SqlitePreferenceStore.h"
#include "services/SqliteSaveStore.h"

namespace services {
namespace {

const std::string kAchievementPrefix = "gameservices.achievements.";

LocalBackendConfig BackendConfig(const Profile& profile, const Settings& s) {
    LocalBackendConfig c;
    const std::string folder = s.GetText("backend.folder");
    c.folder = folder.empty() ? profile.Folder() / "cloud" : std::filesystem::path(folder);
    c.latencySeconds = s.GetFloat("backend.latency", 0.2f);
    const std::string error = s.GetText("backend.error");
    if (s.GetBool("backend.unreachable")) {
        c.fault = FaultMode::Unreachable;
    } else if (!error.empty()) {
        c.fault = FaultMode::Error;
        c.faultMessage = error;
    }
    return c;
}

LocalGameServicesConfig GameServicesConfig(const Profile& profile, const Settings& s) {
    LocalGameServicesConfig c;
    c.folder = profile.Folder();
    c.latencySeconds = s.GetFloat("gameservices.latency", 0.1f);
    if (auto fault = ParseFaultMode(s.GetText("gameservices.fault", "none"))) c.fault = *fault;
    c.userName = s.GetText("gameservices.user_name", "Player");
    for (const std::string& key : s.Keys()) {
        if (key.rfind(kAchievementPrefix, 0) != 0) continue;
        const std::string id = s.GetText(key);
        if (id.empty()) continue;
        AchievementDescription d;
        d.id = id;
        d.title = key.substr(kAchievementPrefix.size());
        c.achievements.push_back(std::move(d));
    }
    return c;
}

SimulatedVideosConfig VideosConfig(const Settings& s) {
    SimulatedVideosConfig c;
    c.supported = s.GetBool("ads.supported", true);
    c.enabled = s.GetBool("ads.enabled", true);
    c.countdownSeconds = s.GetFloat("ads.countdown", 5.0f);
    c.loadSeconds = s.GetFloat("ads.load_seconds", 0.5f);
    return c;
}

}  // namespace

ServiceSet DesktopServices::Create(const Profile& profile, std::shared_ptr<Settings> settings) {
    if (!profile.Ensure())
        engine::Log::Error("The profile folder cannot be made: " + profile.Folder().string());
    const Settings& s = *settings;
    ServiceSet set;
    set.settings = settings;
    set.preferences = std::make_shared<SqlitePreferenceStore>(profile.File("preferences.db"));
    set.saves = std::make_shared<SqliteSaveStore>(profile.File("save.db"));
    CurlWebClient::Options web;
    web.connectTimeoutSeconds = s.GetInt("web.connect_timeout", 5);
    web.lowSpeedSeconds = s.GetInt("web.low_speed_seconds", 10);
    set.web = std::make_shared<CurlWebClient>(web);
    set.device = std::make_shared<LocalDeviceInfo>(s, profile);
    auto backend = std::make_shared<LocalBackend>(BackendConfig(profile, s));
    backend->SetTitleId(s.GetText("backend.title_id", "guildhall-local"));
    set.backend = backend;
    auto gameServices = std::make_shared<LocalGameServices>(GameServicesConfig(profile, s));
    auto videos = std::make_shared<SimulatedVideos>(VideosConfig(s));
    ServiceOverlay::Attach(gameServices, videos);  // owned by the services it draws for
    set.gameServices = gameServices;
    set.videos = videos;
    set.analytics = std::make_shared<FileAnalytics>(profile.File("analytics.jsonl"));
    set.links = std::make_shared<DesktopLinks>();
    return set;
}

}  // namespace services
