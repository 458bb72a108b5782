#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Screen.h"
#include "engine/ui/RectTransform.h"
#include "flow/FlowTestScene.h"
#include "guild/GuildCharacterIcon.h"
#include "guild/GuildMenu.h"
#include "services/JsonRows.h"
#include "support/CharacterColumns.h"

namespace guild_test {

// A character row with every column the table reads; names carry the row number and the language.
inline services::JsonRows::Row CharacterRow(const std::string& who, int n, int stamina, int join) {
    services::JsonRows::Row row = testing_support::BlankCharacterRow();
    const auto set = [&row](const char* column, const std::string& value) { row.Set(column, value); };
    set("Level", "1");
    set("BaseHP", "100");
    set("GrowHP", "10");
    set("maxMP", "40");
    set("Stamina", std::to_string(stamina));
    set("Attack", "12.7");
    set("Magic", "8.2");
    set("Pdef", "4");
    set("Mdef", "2");
    set("Delay", "3");
    set("Speed", "1.5");
    set("AttDly", "0.4");
    set("CritRate", "10");
    set("CritMulti", "1.5");
    set("Skill1", "1");
    set("S1CD", "9");
    set("S1Param", "20");
    set("Skill2", "2");
    set("S2CD", "9");
    set("S2Param", "10");
    set("Image", std::to_string(n));
    set("Join", std::to_string(join));
    const std::string id = who + " " + std::to_string(n);
    set("Name", id + " ko");
    set("Name_English", id + " en");
    set("Name_Japanese", id + " ja");
    set("Class", "class ko");
    set("Class_English", "class en");
    set("Class_Japanese", "class ja");
    for (const char* column :
         {"S1Name", "S1Name_Japanese", "S1Name_English", "S2Name", "S2Name_Japanese", "S2Name_English",
          "Description", "Description_Japanese", "Description_English"})
        set(column, std::string(column) + " " + std::to_string(n));
    return row;
}

// The main scene with small character tables of its own: 36 hero classes and `members` guild
// members (row r joined when r < joined), all with a stamina ceiling of 100.
class GuildHallScene : public flow_test::MainSceneTest {
protected:
    void StartHall(int members = 12, int joined = 12) {
        StartPersistentObjects();
        StoreOpeningSeen();
        BuildScene(false);
        std::vector<services::JsonRows::Row> heroes{CharacterRow("note", 0, 100, 0)};
        for (int n = 0; n < 36; ++n)
            heroes.push_back(CharacterRow("Hero", n, 100, 0));
        ASSERT_TRUE(gm->HeroCharaData->SetCharacterData(heroes, false));
        std::vector<services::JsonRows::Row> rows{CharacterRow("note", 0, 100, 0)};
        for (int n = 0; n < members; ++n)
            rows.push_back(CharacterRow("Member", n, 100, n < joined ? 1 : 0));
        ASSERT_TRUE(gm->NPCCharaData->SetCharacterData(rows, false));
        driver.Step();  // the game manager starts and enters the guild
        driver.Step();  // the hall's first frame: the roster set-up
        ASSERT_TRUE(hall().initialized);
        driver.Step();             // the save it asked for
        driver.Step(Frames(1.1));  // the black cover clears
    }

    game::GuildMenu& hall() { return *gm->myGuildMenu; }
    game::GuildCharacter& slot(int s) { return hall().GuildCharacters[static_cast<std::size_t>(s)]; }
    game::PartyUIBox& box(int k) { return *hall().Party[static_cast<std::size_t>(k)]; }
    engine::DateTime Now() { return driver.clock().Now(); }

    std::vector<int> RosterRows() {
        std::vector<int> rows;
        for (int s = 1; s < hall().SlotCount(); ++s)
            rows.push_back(slot(s).setIndex);
        return rows;
    }

    // The centre of an element on the screen.
    static engine::Vec2 Centre(const engine::Object& o) {
        const engine::Quad q =
            engine::RectTransform::ToScreen(o.transform(), engine::RectTransform::RectOf(o));
        return (q.p[0] + q.p[2]) * 0.5f;
    }
    engine::Vec2 SlotCentre(int s) {
        return Centre(*hall().CharacterFolder->GetChild(static_cast<std::size_t>(s)));
    }

    // A press at `from`, a drag straight up or down to the height y, the release there, and
    // `settle` frames more.
    void DragFrom(engine::Vec2 from, float y, int settle = 0) {
        driver.PressPointer(from);
        driver.Step();
        for (int i = 1; i <= 4; ++i) {
            driver.MovePointer({from.x, from.y + (y - from.y) * static_cast<float>(i) / 4.0f});
            driver.Step();
        }
        driver.ReleasePointer({from.x, y});
        driver.Step(1 + settle);
    }
    // A roster slot's portrait dragged to the height y.
    void DragSlotTo(int s, float y) { DragFrom(SlotCentre(s), y); }
    void TapAt(engine::Vec2 at) { driver.Tap(at); }
    void TapSlot(int s) { TapAt(SlotCentre(s)); }
    void TapBox(int k) { TapAt(Centre(box(k).object())); }

    void EnterParty() {
        gm->OnPartyButton();
        driver.Step(30);
    }
};

}  // namespace guild_test
