#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/JsonRows.h"

namespace game {

// The delivered content files under content/, and the names of the table files the scene
// builders load. Table files hold rows in the form the spreadsheet service answers.
class ContentFile {
public:
    static std::filesystem::path Folder();
    // A path below the content folder; empty for a path that is absolute or climbs out of it.
    static std::filesystem::path Path(std::string_view relative);
    // The file's text; empty, with a log line, when the file is missing or unreadable.
    static std::optional<std::string> ReadText(std::string_view relative);
    // The file read as table rows; not ok, with the reason, when missing or not a table.
    static services::JsonRows::Result ReadRows(std::string_view relative);
    // While kept, each file is read and parsed once and later reads are copies of the first (for
    // programs that start the game many times over, such as a list of headless battles); off again
    // drops what was kept.
    static void KeepInMemory(bool keep);
    // While kept, a value made once from the content (a table's read rows) under the caller's key;
    // null when nothing is kept under it, or nothing is being kept.
    static std::shared_ptr<const void> KeptValue(std::string_view key);
    // Keeps `value` under `key` while content is kept; does nothing otherwise.
    static void KeepValue(std::string_view key, std::shared_ptr<const void> value);
    // The value kept under `key`, or one made by `make()` now (and kept while content is kept).
    template <class T, class Make>
    static std::shared_ptr<const T> KeptOrMade(std::string_view key, Make make) {
        if (auto kept = std::static_pointer_cast<const T>(KeptValue(key))) return kept;
        auto made = std::make_shared<const T>(make());
        KeepValue(key, made);
        return made;
    }

    static constexpr std::string_view TextData = "texts/TextData.json";
    static constexpr std::string_view Achievements = "tables/Achievement.json";
    static constexpr std::string_view Prices = "tables/Price.json";
    static constexpr std::string_view HeroCharacters = "tables/HeroCharaData.json";
    static constexpr std::string_view GuildMembers = "tables/NPCCharaData.json";
    static constexpr std::string_view Monsters = "tables/BossCharaData.json";
    static constexpr std::string_view HeroSprites = "sprites/HeroSpriteData.json";
    static constexpr std::string_view GuildMemberSprites = "sprites/NPCSpriteData.json";
    static constexpr std::string_view MonsterSprites = "sprites/BossSpriteData.json";
    static constexpr std::string_view IdleImages = "sprites/CharaImageSet.json";
    // The story stage's backdrops by number (a Title or BG line's Int1).
    static constexpr std::string_view StoryBackgrounds = "sprites/StoryBackgrounds.json";
    static constexpr int kAreaCount = 4;
    static constexpr int kEventAreaCount = 9;
    static constexpr int kDungeonCount = 1;
    static constexpr int kSceneCount = 22;
    // "tables/Stage_Area0.json" and so on.
    static std::string AreaStages(int area);
    static std::string EventAreaStages(int specialType);
    static std::string DungeonStages(int dungeon);
    // "tables/Scene000.json" for story event 0 and so on.
    static std::string SceneScript(int storyEvent);
};

}  // namespace game
