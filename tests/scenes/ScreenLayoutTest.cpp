#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/FlowTestScene.h"
#include "guild/GuildMasterMenu.h"
#include "scenes/SceneCaption.h"
#include "scenes/guild/GuildHallLayout.h"
#include "screens/SmiteMenu.h"

namespace {

engine::Object* Named(engine::Object& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (engine::Transform* child : root.transform().children())
        if (engine::Object* found = Named(child->object(), name)) return found;
    return nullptr;
}

// Whether quad `inner` lies within quad `outer` (screen pixels, half a pixel of slack).
bool Inside(const engine::Quad& inner, const engine::Quad& outer) {
    const auto lo = [](const engine::Quad& q, bool x) {
        float v = x ? q.p[0].x : q.p[0].y;
        for (const engine::Vec2& p : q.p)
            v = std::min(v, x ? p.x : p.y);
        return v;
    };
    const auto hi = [](const engine::Quad& q, bool x) {
        float v = x ? q.p[0].x : q.p[0].y;
        for (const engine::Vec2& p : q.p)
            v = std::max(v, x ? p.x : p.y);
        return v;
    };
    for (bool x : {true, false}) {
        if (lo(inner, x) < lo(outer, x) - 0.5f || hi(inner, x) > hi(outer, x) + 0.5f) return false;
    }
    return true;
}

using ScreenLayoutTest = flow_test::MainSceneTest;

// The guild-master screen: the video call inside the roster's panel, its play mark on its button,
// the title in the title face; the smite screen's video mark is the play icon.
TEST_F(ScreenLayoutTest, TheVideoCallsAndTheGuildMastersTitleSitWhereTheyBelong) {
    StartInGuild();
    gm->OnGuildMasterButton();
    ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == game::GS::GuildMaster; }, Frames(2.0)));
    driver.Step(Frames(1.0));
    engine::Object& master = gm->GuildMasterMenu->object();
    engine::Object* panel = Named(master, "ReloadButtonBack");
    engine::Object* call = Named(master, "ADReloadButton");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(Inside(call->GetComponent<engine::Image>()->ScreenQuad(),
                       panel->GetComponent<engine::Image>()->ScreenQuad()));
    EXPECT_TRUE(Inside(gm->GuildMasterMenu->RefreshADBack->ScreenQuad(),
                       call->GetComponent<engine::Image>()->ScreenQuad()));
    engine::Object* title = Named(master, "Title");
    ASSERT_NE(title, nullptr);
    // Its words come in the title face, as every screen title's do.
    const game::SceneCaption* caption = title->GetComponent<game::SceneCaption>();
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isTitle);

    const engine::PictureRef& mark = gm->SmiteUpgradeMenu->SmiteRefillADBack->picture();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->name(), std::string(game::kVideoIcon));
}

}  // namespace
