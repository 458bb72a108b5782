#include "app/ProgramScenes.h"

#include "engine/Audio.h"
#include "engine/Screen.h"
#include "engine/TextUtil.h"
#include "engine/sdl/PictureStore.h"
#include "scenes/MainScene.h"
#include "scenes/StartScene.h"
#include "services/Services.h"
#include "services/Settings.h"

namespace app {
namespace {

constexpr const char* kArtFolder = "/usr/share/games/wesnoth/1.16";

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
    };
}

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
    };
}

void UseAssetFolders(const AssetFolders& folders) {
    engine::sdl::PictureStore::SetRoots(folders.pictures);
    // Music and clips share the player's folders; their file names do not overlap.
    std::vector<std::string> audio = folders.music;
    audio.insert(audio.end(), folders.sounds.begin(), folders.sounds.end());
    engine::Audio::Get().SetRoots(std::move(audio));
}

void RegisterScenes(engine::Runtime& runtime) {
    runtime.RegisterScene(game::kStartSceneIndex, std::string(game::kStartSceneName), game::BuildStartScene);
    runtime.RegisterScene(game::kMainSceneIndex, std::string(game::kMainSceneName), game::BuildMainScene);
}

void StartProgram(engine::Runtime& runtime) {
    UseAssetFolders(AssetFoldersFromSettings(services::Services::settings()));
    services::Services::device().SetScreenSize(engine::Screen::width(), engine::Screen::height());
    RegisterScenes(runtime);
    runtime.LoadScene(game::kStartSceneIndex);
}

}  // namespace app
