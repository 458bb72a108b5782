// The program from a fresh profile, headless: the guild hall with its drawn roster, a member
// focused with its stat sheet, and a party formed by dragging portraits, saved as screenshots.
// GUILDHALL_SHOTS=<folder> keeps the pictures there and takes every language at two screen sizes;
// without it one language and size run into a temporary folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/DesktopApp.h"
#include "app/ProgramScenes.h"
#include "app/ProgramServices.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/RectTransform.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "guild/PartyDropBand.h"
#include "progress/PlayerData.h"
#include "services/Services.h"
#include "support/ScriptedHallPlayer.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testing_support::ScreenCentre;

// The hall's script: a member focused, a party formed by dragging, the master's screen.
class Player : public testing_support::ScriptedHallPlayer {
public:
    using ScriptedHallPlayer::ScriptedHallPlayer;

    bool formed() const { return formed_; }

protected:
    bool Step(game::GameManager& gm, game::GuildMenu& hall) override {
        const int t = this->t();
        if (t == 90) Tap(SlotCentre(hall, 2));
        if (t == 130) Shot("focus");
        if (t == 140) {
            // Campaign progress that opens all four boxes, their notices already seen.
            game::PlayerData& player = *game::PlayerData::one;
            player.StageLimit[0] = 14;
            player.Party_3_Open = true;
            player.Party_4_Open = true;
            Tap(ScreenCentre(*gm.myGuildMenu->MainMenu->Find("PartyButton")));
        }
        const float r = gm.ScreenRatio;
        for (int k = 1; k <= 3; ++k) {
            const int start = 190 + 20 * k;
            if (t >= start && t < start + 8) DragStep(SlotCentre(hall, k + 2), BandMiddle(k) * r, t - start);
        }
        if (t == 300) {
            for (int k = 1; k <= 3; ++k)
                formed_ = (k == 1 || formed_) && hall.Party[static_cast<std::size_t>(k)]->guildIndex == k + 2;
            Shot("party");
        }
        if (t == 310) gm.OnGuildMasterButton();
        if (t == 360) {
            Shot("master");
            return false;
        }
        return true;
    }

private:
    static float BandMiddle(int k) {
        return game::PartyDropBand::kFrom[k] + game::PartyDropBand::kHeight / 2.0f;
    }
    static engine::Vec2 SlotCentre(const game::GuildMenu& hall, int s) {
        return ScreenCentre(*hall.CharacterFolder->GetChild(static_cast<std::size_t>(s)));
    }
    static void DragStep(engine::Vec2 from, float y, int i) {
        if (i == 0) engine::Input::FeedPointerDown(from);
        if (i >= 1 && i <= 5)
            engine::Input::FeedPointerMove({from.x, from.y + (y - from.y) * static_cast<float>(i) / 5.0f});
        if (i == 7) engine::Input::FeedPointerUp({from.x, y});
    }

    bool formed_ = false;
};

TEST(GuildHallShotsIntegration, AFreshProfileShowsTheRosterAFocusedMemberAndAPartyFormedByDragging) {
    const char* keep = std::getenv("GUILDHALL_SHOTS");
    TempFolder temp;
    const fs::path folder = keep != nullptr ? fs::path(keep) : temp.Path();
    fs::create_directories(folder);
    for (const testing_support::ShotCase& c : testing_support::ShotCases(keep != nullptr)) {
        testing_support::ShotProgram program(c);
        const std::string name = c.Name();
        Player player(program.desktop(), folder, name);
        EXPECT_EQ(player.Run(), 0) << name;
        EXPECT_TRUE(player.formed()) << name;
        ASSERT_EQ(player.shots().size(), 3u) << name;
        for (const fs::path& shot : player.shots())
            EXPECT_GT(fs::file_size(shot), 10000u) << shot;
    }
}

}  // namespace
