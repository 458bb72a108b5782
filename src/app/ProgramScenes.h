#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Runtime.h"

namespace services {
class Settings;
}

namespace app {

// The folders pictures, music and sound clips are looked up in, first to last.
struct AssetFolders {
    std::vector<std::string> pictures;
    std::vector<std::string> music;
    std::vector<std::string> sounds;
    std::string teamColors;  // the team-colour file unit sprites are recoloured from
};

// The installed art packages' folders, used where the settings name none.
AssetFolders DefaultAssetFolders();
// The settings "assets.pictures", "assets.music" and "assets.sounds": folder lists separated by ';'
// (blank entries skipped). A missing or blank setting takes the default folders.
AssetFolders AssetFoldersFromSettings(const services::Settings& settings);
std::vector<std::string> SplitFolderList(std::string_view list);
// Gives the picture store its folders and team colours, and the installed audio player the music and
// sound folders.
void UseAssetFolders(const AssetFolders& folders);
// The party's unit sprites in the team colour "blue", the enemies' in "red", from the palette
// "magenta" of the team-colour file. False (logged; sprites stay as drawn) when the file is missing.
bool UseTeamColors(const std::string& file);
inline constexpr const char* kPartyTeamColor = "blue";
inline constexpr const char* kEnemyTeamColor = "red";

// Scene 0 "StartScene" and scene 1 "MainScene".
void RegisterScenes(engine::Runtime& runtime);

// The program's start, once the runtime stands: the asset folders from the settings, the device's
// screen size from the drawing surface, the two scenes, and the start scene loaded.
void StartProgram(engine::Runtime& runtime);

}  // namespace app
