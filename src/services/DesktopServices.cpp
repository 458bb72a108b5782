#include "services/DesktopServices.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "services/CurlWebClient.h"
#include "services/DesktopLinks.h"
#include "services/FaultMode.h"
#include "services/FileAnalytics.h"
#include "services/JsonRows.h"
#include "services/LocalBackend.h"
#include "services/LocalDeviceInfo.h"
#include "services/LocalGameServices.h"
#include "services/MemoryPreferenceStore.h"
#include "services/MemorySaveStore.h"
#include "services/ServiceOverlay.h"
#include "services/SimulatedVideos.h"
#include "services/SqlitePreferenceStore.h"
#include "services/SqliteSaveStore.h"

namespace services {
namespace {

// In a settings key that starts with this, the remainder is a fallback title and the value is the
// achievement's identifier.
const std::string kAchievementPrefix = "gameservices.achievements.";

LocalBackendConfig BackendConfig(const Profile& profile, const Settings& s) {
    LocalBackendConfig c;
    const std::string folder = s.GetText("backend.folder");
    c.folder = folder.empty() ? profile.Folder() / "cloud" : std::filesystem::path(folder);
    c.latencySeconds = s.GetFloat("backend.latency", 0.2f);
    const std::string error = s.GetText("backend.error");
    // Tested first, so when both settings are given the error text is ignored.
    if (s.GetBool("backend.unreachable")) {
        c.fault = FaultMode::Unreachable;
    } else if (!error.empty()) {
        c.fault = FaultMode::Error;
        c.faultMessage = error;
    }
    return c;
}

struct AchievementTexts {
    std::string title;
    std::string description;
    bool hidden = false;
};

// The achievement list the local platform shows: the delivered achievement table's titles and
// descriptions in the device's language (English where that language has none) and whether the
// achievement stays unlisted until completed, by identifier.
std::map<std::string, AchievementTexts> AchievementTextsByCode(const DesktopServices::AchievementTable& table,
                                                               const std::string& language) {
    std::map<std::string, AchievementTexts> texts;
    if (!table.found) return texts;
    if (!table.rows) {
        engine::Log::Warning("Game services: achievement texts not read from " + table.file.string() + ": " +
                             table.rows.error);
        return texts;
    }
    const auto pick = [&language](const JsonRows::Row& row, const std::string& field) {
        std::string text = row.Get(field + language);
        return text.empty() ? row.Get(field + "English") : text;
    };
    for (const JsonRows::Row& row : table.rows.rows) {
        const std::string code = row.Get("Code");
        const std::string hidden = row.Get("Hidden");
        if (!code.empty())
            texts[code] = {pick(row, "Title"), pick(row, "Description"),
                           hidden == "1" || hidden == "True" || hidden == "true"};
    }
    return texts;
}

LocalGameServicesConfig GameServicesConfig(const Profile& profile, const Settings& s,
                                           const DesktopServices::AchievementTable& table,
                                           const std::string& language) {
    LocalGameServicesConfig c;
    c.folder = profile.Folder();
    c.latencySeconds = s.GetFloat("gameservices.latency", 0.1f);
    if (auto fault = ParseFaultMode(s.GetText("gameservices.fault", "none"))) c.fault = *fault;
    c.userName = s.GetText("gameservices.user_name", "Player");
    const std::map<std::string, AchievementTexts> texts = AchievementTextsByCode(table, language);
    for (const auto& [key, id] : s.WithPrefix(kAchievementPrefix)) {
        if (id.empty()) continue;
        AchievementDescription d;
        d.id = id;
        const auto found = texts.find(id);
        d.title = found != texts.end() && !found->second.title.empty()
                      ? found->second.title
                      : key.substr(kAchievementPrefix.size());
        if (found != texts.end()) {
            d.description = found->second.description;
            d.hidden = found->second.hidden;
        }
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

DesktopServices::AchievementTable DesktopServices::ReadAchievementTable() {
    AchievementTable table;
    table.file = Settings::ContentFile().parent_path() / "tables" / "Achievement.json";
    std::ifstream in(table.file, std::ios::binary);
    if (!in) return table;
    std::ostringstream content;
    content << in.rdbuf();
    table.found = true;
    table.rows = JsonRows::Parse(content.str());
    return table;
}

ServiceSet DesktopServices::Create(const Profile& profile, std::shared_ptr<Settings> settings,
                                   StoreKeeping stores,
                                   std::shared_ptr<const AchievementTable> achievements) {
    if (!achievements) achievements = std::make_shared<const AchievementTable>(ReadAchievementTable());
    const bool inMemory = stores == StoreKeeping::InMemory;
    if (!inMemory && !profile.Ensure())
        engine::Log::Error("The profile folder cannot be made: " + profile.Folder().string());
    const Settings& s = *settings;
    ServiceSet set;
    set.settings = settings;
    if (inMemory) {
        set.preferences = std::make_shared<MemoryPreferenceStore>();
        set.saves = std::make_shared<MemorySaveStore>();
    } else {
        set.preferences = std::make_shared<SqlitePreferenceStore>(profile.File("preferences.db"));
        set.saves = std::make_shared<SqliteSaveStore>(profile.File("save.db"));
    }
    CurlWebClient::Options web;
    web.connectTimeoutSeconds = s.GetInt("web.connect_timeout", 5);
    web.lowSpeedSeconds = s.GetInt("web.low_speed_seconds", 10);
    set.web = std::make_shared<CurlWebClient>(web);
    auto device = std::make_shared<LocalDeviceInfo>(s, profile);
    set.device = device;
    auto backend = std::make_shared<LocalBackend>(BackendConfig(profile, s));
    backend->SetTitleId(s.GetText("backend.title_id", "guildhall-local"));
    set.backend = backend;
    LocalGameServicesConfig gameServicesConfig =
        GameServicesConfig(profile, s, *achievements, device->Language().name);
    gameServicesConfig.inMemory = inMemory;
    auto gameServices = std::make_shared<LocalGameServices>(std::move(gameServicesConfig));
    auto videos = std::make_shared<SimulatedVideos>(VideosConfig(s));
    ServiceOverlay::Attach(gameServices, videos);  // owned by the services it draws for
    set.gameServices = gameServices;
    set.videos = videos;
    if (inMemory) {
        set.analytics = std::make_shared<DroppedAnalytics>();
    } else {
        set.analytics = std::make_shared<FileAnalytics>(profile.File(FileAnalytics::kFileName));
    }
    set.links = std::make_shared<DesktopLinks>();
    return set;
}

}  // namespace services
