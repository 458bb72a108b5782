#include "app/ProgramScenes.h"

#include "data/ContentFile.h"
#include "data/SpriteSet.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/TextUtil.h"
#include "engine/sdl/PictureStore.h"
#include "engine/sdl/TeamColors.h"
#include "scenes/MainScene.h"
#include "scenes/StartScene.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace app {
namespace {

constexpr const char* kArtFolder = "/usr/share/games/wesnoth/1.16";

// A setting replaces the built-in list as a whole and does not add to it. One that holds only
// separators or blanks counts as not set.
std::vector<std::string> FoldersOrDefault(const services::Settings& settings, std::string_view key,
                                          std::vector<std::string> fallback) {
    std::vector<std::string> folders = SplitFolderList(settings.GetText(key));
    return folders.empty() ? fallback : folders;
}

}  // namespace

AssetFolders DefaultAssetFolders() {
    const std::string art(kArtFolder);
    return AssetFolders{
        {art + "/images", art + "/data/core/images"},
        {art + "/data/core/music"},
        {art + "/data/core/sounds", art + "/sounds"},
        art + "/data/core/team-colors.cfg",
    };
}

// Blanks around an entry and empty entries are dropped, so "a; b ;;c" gives a, b and c. Spaces
// inside a folder's name are kept.
std::vector<std::string> SplitFolderList(std::string_view list) {
    std::vector<std::string> folders;
    for (const std::string& entry : engine::text::Split(list, ';')) {
        std::string folder = engine::text::Trim(entry);
        if (!folder.empty()) folders.push_back(std::move(folder));
    }
    return folders;
}

AssetFolders AssetFoldersFromSettings(const services::Settings& settings) {
    const AssetFolders defaults = DefaultAssetFolders();
    return AssetFolders{
        FoldersOrDefault(settings, "assets.pictures", defaults.pictures),
        FoldersOrDefault(settings, "assets.music", defaults.music),
        FoldersOrDefault(settings, "assets.sounds", defaults.sounds),
        settings.GetText("assets.team_colors", defaults.teamColors),
    };
}

bool UseTeamColors(const std::string& file) {
    using engine::sdl::TeamColors;
    // Read once while content is kept (a list of headless battles starts the program many times).
    const std::shared_ptr<const std::optional<TeamColors>> kept =
        game::ContentFile::KeptOrMade<std::optional<TeamColors>>("app.team_colors:" + file, [&file] {
            return file.empty() ? std::nullopt : TeamColors::Load(file, "magenta");
        });
    const std::optional<TeamColors>& colors = *kept;
    if (!colors) {
        engine::Log::Warning("Team colours not found in '" + file + "'; unit sprites keep their key colours");
        engine::sdl::PictureStore::SetTeamColors({});
        return false;
    }
    std::vector<engine::sdl::PictureStore::ColorMapping> teams(2);
    const std::pair<int, const char*> sides[] = {{game::SpriteSet::kPartyTeam, kPartyTeamColor},
                                                 {game::SpriteSet::kEnemyTeam, kEnemyTeamColor}};
    for (const auto& [team, id] : sides) {
        const TeamColors::Range* range = colors->range(id);
        if (range == nullptr) {
            engine::Log::Warning(std::string("Team colour '") + id + "' not found in " + file);
            continue;
        }
        teams[static_cast<std::size_t>(team)] = colors->Mapping(*range);
    }
    engine::sdl::PictureStore::SetTeamColors(std::move(teams));
    return true;
}

void UseAssetFolders(const AssetFolders& folders) {
    UseTeamColors(folders.teamColors);
    engine::sdl::PictureStore::SetRoots(folders.pictures);
    engine::PictureSource::Install(&engine::sdl::PictureStore::Source());
    // Music and clips share the player's folders; their file names do not overlap.
    std::vector<std::string> audio = folders.music;
    audio.insert(audio.end(), folders.sounds.begin(), folders.sounds.end());
    engine::Audio::Get().SetRoots(std::move(audio));
}

void RegisterScenes(engine::Runtime& runtime) {
    runtime.RegisterScene(game::kStartSceneIndex, std::string(game::kStartSceneName), game::BuildStartScene);
    runtime.RegisterScene(game::kMainSceneIndex, std::string(game::kMainSceneName), game::BuildMainScene);
}

// The scenes must be registered before the load, which asks for the first one by its index. The
// folders are set earlier still, so that they stand before any scene is loaded.
void StartProgram(engine::Runtime& runtime) {
    UseAssetFolders(AssetFoldersFromSettings(services::Services::settings()));
    services::Services::device().SetScreenSize(engine::Screen::width(), engine::Screen::height());
    RegisterScenes(runtime);
    runtime.LoadScene(game::kStartSceneIndex);
}

}  // namespace app
