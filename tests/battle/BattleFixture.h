#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/BossUI.h"
#include "battle/Character.h"
#include "battle/CharacterUIBox.h"
#include "battle/Enemy.h"
#include "battle/Player.h"
#include "battle/Projectile.h"
#include "data/CharacterData.h"
#include "data/ContentFile.h"
#include "data/SpriteSet.h"
#include "data/StageSet.h"
#include "data/StringStore_Google.h"
#include "engine/Audio.h"
#include "engine/RecordingAudio.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "guild/PartyUIBox.h"
#include "progress/PlayerData.h"
#include "progress/ProgressTestRecord.h"
#include "scenes/battle/FighterTemplates.h"
#include "services/JsonRows.h"
#include "support/BossBars.h"
#include "support/CharacterColumns.h"
#include "support/ScopedScreen.h"

namespace battle_test {

using Column = std::pair<const char*, std::string>;

// A character row with every column the table reads, zero unless given: a plain melee fighter
// with 100 HP that strikes for 10 once a second.
inline services::JsonRows::Row CharaRow(const std::string& name, std::initializer_list<Column> columns) {
    services::JsonRows::Row row = testing_support::BlankCharacterRow();
    row.Set("Name", name);
    row.Set("Name_Japanese", name);
    row.Set("Name_English", name);
    row.Set("Class_English", name + " class");
    for (auto [column, value] :
         {Column{"Size", "1"}, Column{"BaseHP", "100"}, Column{"Attack", "10"}, Column{"Magic", "10"},
          Column{"Range", "1"}, Column{"Delay", "1"}, Column{"Speed", "2"}, Column{"AttDly", "0.5"},
          Column{"CritMulti", "2"}, Column{"Stamina", "100"}})
        row.Set(column, value);
    for (const auto& [column, value] : columns)
        row.Set(column, value);
    return row;
}

// Puts a copy of the first row in front, which moves each given row up by one: row 0 of the
// argument ends at index 1. The argument must not be empty, because front() has no meaning there.
inline std::vector<services::JsonRows::Row> TableRows(std::vector<services::JsonRows::Row> rows) {
    rows.insert(rows.begin(), rows.front());  // the sheet's row 0 is never read
    return rows;
}

// A battle in a headless runtime: a progress record (English), the text table, the three character
// tables, sprite lists, a guild hall with four party boxes and six roster slots, the enemy bars,
// a camera and canvas, and the battle content (templates, projectile and effect lists).
class BattleTest : public progress_test::ProgressTest {
protected:
    // These sizes serve both the record's table counts and the padding in Fill, so the two sides
    // agree. Change them here and not in one place alone.
    static constexpr int kHeroRows = 4;
    static constexpr int kMemberRows = 12;
    static constexpr int kMonsterRows = 50;

    BattleTest() {
        engine::Audio::Install(&audio);
        tables.heroClassRows = kHeroRows;
        tables.memberRows = kMemberRows;
        tables.monsterRows = kMonsterRows;
        tables.members.assign(kMemberRows, game::MemberStart{1, 1, 0});

        engine::Runtime& rt = driver.runtime();
        auto& texts = rt.CreateObject("TextData").AddComponent<game::StringStore_Google>();
        EXPECT_TRUE(texts.LoadContent(game::ContentFile::TextData));
        game::StringStore_Google::one = &texts;

        engine::Object& managerObject = rt.CreateObject("GameManager");
        managerObject.SetActive(false);
        gm = &managerObject.AddComponent<game::GameManager>();
        game::GameManager::one = gm;
        for (int clip = 0; clip < 36; ++clip)
            gm->AudioClips.push_back("clip" + std::to_string(clip) + ".ogg");

        engine::Object& tableRoot = rt.CreateObject("Tables");
        tableRoot.SetActive(false);
        heroes = &Table(tableRoot, "HeroCharaData");
        members = &Table(tableRoot, "NPCCharaData");
        monsters = &Table(tableRoot, "BossCharaData");
        gm->HeroCharaData = heroes;
        gm->NPCCharaData = members;
        gm->BossCharaData = monsters;
        SetHeroes({});
        SetMembers({});
        SetMonsters({});
        for (auto [field, name] : {std::pair{&gm->HeroSpriteData, "HeroSpriteData"},
                                   std::pair{&gm->NPCSpriteData, "NPCSpriteData"},
                                   std::pair{&gm->BossSpriteData, "BossSpriteData"}}) {
            auto& sprites = rt.CreateObject(name, &tableRoot).AddComponent<game::SpriteSet>();
            for (int i = 0; i < 40; ++i)
                sprites.Images.push_back(std::string(name) + "/" + std::to_string(i) + ".png");
            *field = &sprites;
        }

        engine::Object& hallObject = rt.CreateObject("GuildMenu");
        hallObject.SetActive(false);
        hall = &hallObject.AddComponent<game::GuildMenu>();
        hall->GuildCharacters.resize(6);
        for (int i = 0; i < 4; ++i) {
            auto& box =
                rt.CreateObject("PartyBox" + std::to_string(i), &hallObject).AddComponent<game::PartyUIBox>();
            box.orderIndex = i;
            box.guildIndex = i;
            hall->Party.emplace_back(&box);
        }
        gm->myGuildMenu = hall;

        engine::Object& camera = rt.CreateObject("Main Camera");
        camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
        camera.AddComponent<engine::Camera>().SetOrthographicSize(9.6f);
        engine::Object& canvas = rt.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        gm->myUICanvas = &canvas;

        bars = &testing_support::BuildBossBars(rt, canvas);
        gm->myBossUI = bars;

        battleRoot = &rt.CreateObject("set_Battle");
        game::AddBattleContent(*battleRoot, *gm);
        fighterRoot = &rt.CreateObject("Fighters", battleRoot);
        gm->isBattleStarted = false;
        gm->isBattleEnded = false;
        gm->nowArea = 0;
    }
    ~BattleTest() override {
        engine::Time::SetTimeScale(1.0f);
        engine::Audio::Install(nullptr);
    }

    static game::CharacterData& Table(engine::Object& parent, const std::string& name) {
        auto& table = parent.runtime().CreateObject(name, &parent).AddComponent<game::CharacterData>();
        table.autoUpdate = false;
        table.TableName = name;
        return table;
    }

    // Fills a table with count plain rows, the given rows replacing the first ones.
    static void Fill(game::CharacterData& table, const std::string& prefix, int count,
                     std::vector<services::JsonRows::Row> given) {
        // Given rows keep their positions and the fillers continue the numbering: one given hero
        // is followed by Hero1, Hero2 and Hero3. Giving more than `count` rows drops none, so the
        // table then grows past its constant.
        std::vector<services::JsonRows::Row> rows = std::move(given);
        while (static_cast<int>(rows.size()) < count)
            rows.push_back(CharaRow(prefix + std::to_string(rows.size()), {}));
        EXPECT_TRUE(table.SetCharacterData(TableRows(rows), false));
    }
    void SetHeroes(std::vector<services::JsonRows::Row> rows) {
        Fill(*heroes, "Hero", kHeroRows, std::move(rows));
    }
    void SetMembers(std::vector<services::JsonRows::Row> rows) {
        Fill(*members, "Member", kMemberRows, std::move(rows));
    }
    void SetMonsters(std::vector<services::JsonRows::Row> rows) {
        Fill(*monsters, "Monster", kMonsterRows, std::move(rows));
    }

    // The progress record, started and loaded, in English.
    game::PlayerData& Record() {
        // The record is made on first use and the same one is returned afterwards. The smite
        // values and buff ends are written after Initialize() so that they stand whatever it
        // loaded.
        if (record == nullptr) {
            record = &NewRecord();
            record->Language = 1;
            record->Initialize();
            record->nowSmite = 3;
            record->maxSmite = 3;
            record->SmiteDamage = 500;
            // A new record's buffs end at the (frozen) start time, which counts as running for the
            // inclusive tests: no buff runs unless a test gives one.
            for (engine::DateTime& end : record->BuffTime)
                end = engine::Clock::Now().AddMinutes(-60.0);
            // Forgets the sounds of the setup so that Sounds() counts from here. This happens on
            // the first call only, so a sound played before it is lost to the count.
            audio.Clear();
        }
        return *record;
    }

    // A party fighter in slot `slot` with its battle box; its party box holds `row` (-1 empty).
    game::Player& AddPlayer(int slot, int row, int order = -1) {
        // `slot` must be 0 to 3, the boxes the constructor made. A negative `order` means the
        // slot's own number; any other value lets a test place the fighter elsewhere in the order.
        Record();
        game::PartyUIBox& box = *hall->Party[static_cast<std::size_t>(slot)];
        box.dataIndex = row;
        box.orderIndex = order < 0 ? slot : order;
        box.guildIndex = slot;
        engine::Object* o = engine::Instantiate(game::MakePlayerFighterTemplate(), fighterRoot);
        auto* fighter = o->GetComponent<game::Player>();
        fighter->partyIndex = slot;
        fighter->myType = slot == 0 ? game::Character::kHeroTable : game::Character::kMemberTable;
        engine::Runtime& rt = driver.runtime();
        engine::Object& uiObject = rt.CreateObject("Box" + std::to_string(slot), gm->myUICanvas.get());
        auto& ui = uiObject.AddComponent<game::CharacterUIBox>();
        // The pairs in one braced list must share a type, so the text labels and the images need
        // separate loops.
        for (auto [field, name] : {std::pair{&ui.NameLabel, "Name"}, std::pair{&ui.ClassLabel, "Class"},
                                   std::pair{&ui.HPLabel, "HP"}, std::pair{&ui.MPLabel, "MP"},
                                   std::pair{&ui.DamageDeal, "Damage"}})
            *field = &rt.CreateObject(name, &uiObject).AddComponent<engine::Text>();
        for (auto [field, name] : {std::pair{&ui.HPFill, "HPFill"}, std::pair{&ui.MPFill, "MPFill"},
                                   std::pair{&ui.IconImage, "Icon"}})
            *field = &rt.CreateObject(name, &uiObject).AddComponent<engine::Image>();
        fighter->myUI = &ui;
        gm->Party[static_cast<std::size_t>(slot)] = fighter;
        return *fighter;
    }

    // The four enemy slots of a stage row.
    void AddEnemies(const game::StageSet& stage) {
        // The stage is copied, so later changes to the caller's object do not reach the battle.
        // Four enemies are created whatever MobCount says: a stage of two still gets four Enemy
        // objects, with bossCount at 2.
        Record();
        gm->currentStageData = std::make_shared<const game::StageSet>(stage);
        gm->bossCount = stage.MobCount;
        for (int slot = 0; slot < 4; ++slot) {
            engine::Object* o = engine::Instantiate(game::MakeEnemyFighterTemplate(), fighterRoot);
            auto* enemy = o->GetComponent<game::Enemy>();
            enemy->partyIndex = slot;
            gm->BossMob[static_cast<std::size_t>(slot)] = enemy;
        }
    }

    // `count` and the length of `mobs` are independent. Stage(2, {7, 9}, 3) sets Mob1 to 7, Mob2
    // to 9 and the other two to 0, with level 3 for the stage and for all four slots, the empty
    // ones included. Ids past the fourth are ignored.
    static game::StageSet Stage(int count, std::initializer_list<int> mobs, int level = 1) {
        game::StageSet s;
        s.MobCount = count;
        s.StageLevel = level;
        const std::vector<int> ids(mobs);
        int* slots[] = {&s.Mob1, &s.Mob2, &s.Mob3, &s.Mob4};
        int* levels[] = {&s.Mob1Level, &s.Mob2Level, &s.Mob3Level, &s.Mob4Level};
        for (std::size_t i = 0; i < 4; ++i) {
            *slots[i] = i < ids.size() ? ids[i] : 0;
            *levels[i] = level;
        }
        return s;
    }

    // Two frames: components start, fighters set themselves up.
    void SetUp2() { driver.Step(2); }
    // Steps the setup frames while the battle still counts as not started, so the first frame of
    // fighting is the test's own next step.
    void Begin() {
        driver.Step(2);
        gm->isBattleStarted = true;
    }

    // The cast is unchecked and the slot is dereferenced, so AddPlayer must have filled this slot
    // before.
    game::Player& P(int slot) {
        return static_cast<game::Player&>(*gm->Party[static_cast<std::size_t>(slot)]);
    }
    // As with P(), the slot must be filled first; one AddEnemies call fills all four.
    game::Enemy& E(int slot) {
        return static_cast<game::Enemy&>(*gm->BossMob[static_cast<std::size_t>(slot)]);
    }

    int Sounds(int clip) const {
        return static_cast<int>(audio.Count(engine::RecordingAudio::Call::Kind::PlayClip, clip));
    }

    // Searches the whole runtime, not just the objects under `fighterRoot`.
    template <class T>
    int Count() {
        return static_cast<int>(driver.runtime().FindObjectsOfType<T>().size());
    }

    // Being a member, the screen size is in force before the constructor body creates the camera
    // and canvas.
    testing_support::ScopedScreen screen{540, 960};
    engine::RecordingAudio audio;
    // These pointers own nothing: the runtime created the objects behind them. `record` stays null
    // until Record() is first called, so tests should go through that method.
    game::GameManager* gm = nullptr;
    game::CharacterData* heroes = nullptr;
    game::CharacterData* members = nullptr;
    game::CharacterData* monsters = nullptr;
    game::GuildMenu* hall = nullptr;
    game::BossUI* bars = nullptr;
    game::PlayerData* record = nullptr;
    engine::Object* battleRoot = nullptr;
    engine::Object* fighterRoot = nullptr;
};

}  // namespace battle_test
