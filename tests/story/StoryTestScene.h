#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/TextUtil.h"
#include "flow/FlowTestScene.h"
#include "services/JsonRows.h"
#include "story/EventUI.h"

namespace story_test {

// One script line in the sheet's form; empty cells read as 0.
struct Line {
    std::string Cmd;
    int Chara = 0;
    int Int1 = 0;
    int Int2 = 0;
    float x = 0.0f;
    float y = 0.0f;
    float time = 0.0f;
    std::string text;
};

// The main scene with the story player, and small scripts put in place of a scene's lines.
class StoryTest : public flow_test::MainSceneTest {
protected:
    game::EventUI& story() { return *gm->myEventScene; }
    game::EventActor& actor(int slot) { return *story().Actor[static_cast<std::size_t>(slot)]; }

    game::EventScriptData& scene(int num) {
        return *story()
                    .ScriptRoot->GetChild(static_cast<std::size_t>(num))
                    ->GetComponent<game::EventScriptData>();
    }

    // Scene num's lines become these; the texts are marked by language ("en:", "ko:", "ja:").
    void SetScript(int num, std::initializer_list<Line> lines) {
        std::string json = "[";
        for (const Line& l : lines) {
            if (json.size() > 1) json += ",";
            namespace t = engine::text;
            json += "{\"Cmd\":\"" + l.Cmd + "\",\"Chara\":" + std::to_string(l.Chara) +
                    ",\"Int1\":" + std::to_string(l.Int1) + ",\"Int2\":" + std::to_string(l.Int2) +
                    ",\"x\":" + t::ShortestFloat(l.x) + ",\"y\":" + t::ShortestFloat(l.y) +
                    ",\"time\":" + t::ShortestFloat(l.time) + ",\"English\":\"" + l.text +
                    "\",\"Korean\":\"ko:" + l.text + "\",\"Japanese\":\"ja:" + l.text + "\"}";
        }
        json += "]";
        const services::JsonRows::Result rows = services::JsonRows::Parse(json);
        ASSERT_TRUE(rows.ok) << rows.error;
        ASSERT_TRUE(scene(num).setData(rows.rows));
    }

    // Scene 1 with these lines, played through the game flow from the guild; no frame run yet.
    void Play(std::initializer_list<Line> lines) {
        SetScript(1, lines);
        gm->PlayEvent(1);
        ASSERT_EQ(gm->GameState, game::GS::Event);
    }

    // A point of the stage away from every button.
    static constexpr engine::Vec2 kStagePoint{540.0f, 1200.0f};
};

}  // namespace story_test
