#include <gtest/gtest.h>

#include "engine/ui/SpriteRenderer.h"
#include "flow/FlowTestScene.h"
#include "scenes/guild/TownLifeCover.h"
#include "widgets/NPCdemo.h"

namespace {

using game::GS;
using TownLifeCoverTest = flow_test::MainSceneTest;

// The walkers, the sky and the birds draw on the guild hall only; a sub-screen covers them
// while the spawner stays shown and its walkers keep going.
TEST_F(TownLifeCoverTest, TheTownsLifeShowsOnTheGuildHallOnly) {
    StartInGuild();
    driver.Step(2);
    const game::TownLifeCover* cover = rt.FindObjectOfType<game::TownLifeCover>();
    ASSERT_NE(cover, nullptr);
    ASSERT_GE(cover->Life.size(), 6u);  // two skies, the birds, three walkers
    const auto drawn = [cover] {
        int n = 0;
        for (const auto& r : cover->Life)
            n += r && r->enabled() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(drawn(), static_cast<int>(cover->Life.size()));
    using Open = void (game::GameManager::*)();
    const Open screens[] = {&game::GameManager::OnShopButton, &game::GameManager::OnGuildMasterButton,
                            &game::GameManager::OnSmiteUpgadeButton, &game::GameManager::OnHeroButton};
    for (const Open open : screens) {
        game::GameManager& manager = *gm;
        (manager.*open)();
        ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState != GS::Guild; }, Frames(2.0)));
        driver.Step();
        EXPECT_EQ(drawn(), 0) << static_cast<int>(gm->GameState);
        EXPECT_TRUE(gm->myNPCdemo->object().activeInHierarchy());
        gm->OnGuildButton();
        ASSERT_TRUE(driver.StepUntil([this] { return gm->GameState == GS::Guild; }, Frames(2.0)));
        driver.Step();
        EXPECT_EQ(drawn(), static_cast<int>(cover->Life.size()));
    }
}

}  // namespace
