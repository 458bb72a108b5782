#include "app/ProgramServices.h"

#include <memory>
#include <string>
#include <vector>

#include "data/ContentFile.h"
#include "engine/Log.h"
#include "services/DesktopServices.h"
#include "services/Profile.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace app {

ProgramServices::ProgramServices(const AppOptions& options, bool keepNothing) {
    const services::Profile profile(options.profile.empty() ? services::Profile::DefaultFolder()
                                                            : std::filesystem::path(options.profile));
    std::vector<std::string> entries;
    entries.reserve(options.settings.size());
    for (const auto& [key, value] : options.settings)
        entries.push_back(key + "=" + value);
    auto settings = std::make_shared<services::Settings>();
    const std::filesystem::path contentSettings = services::Settings::ContentFile();
    settings->OverlayRead(
        *game::ContentFile::KeptOrMade<services::Settings::FileRead>(
            "services.settings",
            [&contentSettings] { return services::Settings::ReadFileValues(contentSettings); }),
        contentSettings);
    // Read only: a profile that has no folder yet has no settings file either.
    settings->LoadUpperLayers(profile.Folder() / "settings.json", entries);
    services::Services::Install(services::DesktopServices::Create(
        profile, settings, keepNothing ? services::StoreKeeping::InMemory : services::StoreKeeping::InProfile,
        game::ContentFile::KeptOrMade<services::DesktopServices::AchievementTable>(
            "services.achievements", [] { return services::DesktopServices::ReadAchievementTable(); })));
    engine::Log::Info("Profile: " + profile.Folder().string());
}

ProgramServices::~ProgramServices() {
    services::Services::Clear();
}

}  // namespace app
