#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Screen.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/DrawSystem.h"
#include "engine/ui/Text.h"
#include "flow/FlowTestScene.h"
#include "screens/HeroIcon.h"
#include "screens/HeroMenu.h"

namespace {

using game::GS;

// The cards of the hero, member and monster lists on the smallest screen, drawn with the real
// fonts: every name and level line reads (10 pixels or more) and stays inside its card.
class CardTextIntegration : public flow_test::MainSceneTest {
protected:
    void SetUp() override {
        engine::Screen::SetSize(540, 960);
        renderer = engine::sdl::SdlRenderer::CreateHeadless(540, 960);
        ASSERT_NE(renderer, nullptr);
        draw = std::make_unique<engine::DrawSystem>(rt, *renderer);
        StartInGuild();
        // Everything released, at levels of two and three digits.
        player().ClassOpen.assign(player().ClassOpen.size(), true);
        player().ClassLevel.assign(player().ClassLevel.size(), 99);
        player().AllGuildJoin.assign(player().AllGuildJoin.size(), 1);
        player().AllGuildLevel.assign(player().AllGuildLevel.size(), 150);
        player().AllMobKilled.assign(static_cast<std::size_t>(gm->BossCharaData->CharacterDataTotal()), 1);
        driver.Step(Frames(1.0));
    }
    void TearDown() override {
        draw.reset();
        renderer.reset();
    }

    static float Low(const engine::Quad& q, int axis) {
        float v = axis == 0 ? q.p[0].x : q.p[0].y;
        for (const engine::Vec2& p : q.p)
            v = std::min(v, axis == 0 ? p.x : p.y);
        return v;
    }
    static float High(const engine::Quad& q, int axis) {
        float v = axis == 0 ? q.p[0].x : q.p[0].y;
        for (const engine::Vec2& p : q.p)
            v = std::max(v, axis == 0 ? p.x : p.y);
        return v;
    }

    std::unique_ptr<engine::sdl::SdlRenderer> renderer;
    std::unique_ptr<engine::DrawSystem> draw;
};

TEST_F(CardTextIntegration, NamesAndLevelLinesReadAndStayInsideTheirCards) {
    struct List {
        const char* name;
        GS state;
        game::HeroMenu* menu;
    };
    for (int language = 0; language < 3; ++language) {
        player().Language = language;
        for (const List& list : {List{"heroes", GS::HeroList, gm->myHeroMenu.get()},
                                 List{"members", GS::NPCList, gm->myNPCMenu.get()},
                                 List{"monsters", GS::MobList, gm->myMobMenu.get()}}) {
            SCOPED_TRACE(std::string(list.name) + " in language " + std::to_string(language));
            Enter(list.state);
            gm->SetFonts();
            list.menu->SetIcons();
            driver.Step(Frames(1.0));
            int checked = 0;
            for (const auto& cell : list.menu->Heros) {
                if (!cell || !cell->object().activeInHierarchy() || !cell->isReleased) continue;
                const engine::Quad card = cell->Back->ScreenQuad();
                for (const engine::Text* text : {cell->Name.get(), cell->Level.get()}) {
                    if (text == nullptr || text->text().empty()) continue;
                    SCOPED_TRACE(text->text());
                    ++checked;
                    EXPECT_GE(text->shownPixelSize(), engine::Text::kMinPixelSize);
                    const engine::Quad& shown = text->shownQuad();
                    for (int axis = 0; axis < 2; ++axis) {
                        EXPECT_GE(Low(shown, axis), Low(card, axis) - 0.5f) << "axis " << axis;
                        EXPECT_LE(High(shown, axis), High(card, axis) + 0.5f) << "axis " << axis;
                    }
                }
            }
            // Monster cards carry a picture only.
            EXPECT_EQ(checked > 0, list.state != GS::MobList);
        }
    }
}

}  // namespace
