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
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct ShotCase {
    std::string language;
    int width;
    int height;
};

engine::Vec2 Centre(const engine::Object& o) {
    const engine::Quad q = engine::RectTransform::ToScreen(o.transform(), engine::RectTransform::RectOf(o));
    return (q.p[0] + q.p[2]) * 0.5f;
}

// The scripted player: one step per frame, run from the program's after-frame check.
class Player {
public:
    Player(app::DesktopApp& desktop, fs::path folder, std::string name)
        : desktop_(desktop), folder_(std::move(folder)), name_(std::move(name)) {}

    // False once the script has ended.
    bool Frame() {
        game::GameManager* gm = game::GameManager::one.get();
        game::GuildMenu* hall = gm ? gm->myGuildMenu.get() : nullptr;
        if (hall == nullptr) return ++waited_ < 3000;
        // A fresh profile first plays the opening story: the back key turns skip on and answers
        // the name entry, as a player in a hurry would.
        if (gm->GameState == game::GS::Event) {
            if (waited_ % 30 == 0) engine::Input::FeedKeyDown(engine::Key::Escape);
            if (waited_ % 30 == 2) engine::Input::FeedKeyUp(engine::Key::Escape);
            return ++waited_ < 3000;
        }
        // The script starts once the hall has been set up in the guild state.
        if (t_ == 0 && (!hall->initialized || gm->GameState != game::GS::Guild)) return ++waited_ < 3000;
        ++t_;
        if (t_ == 90) Tap(SlotCentre(*hall, 2));
        if (t_ == 130) Shot("focus");
        if (t_ == 140) {
            // Campaign progress that opens all four boxes, their notices already seen.
            game::PlayerData& player = *game::PlayerData::one;
            player.StageLimit[0] = 14;
            player.Party_3_Open = true;
            player.Party_4_Open = true;
            Tap(Centre(*gm->myGuildMenu->MainMenu->Find("PartyButton")));
        }
        const float r = gm->ScreenRatio;
        for (int k = 1; k <= 3; ++k) {
            const int start = 190 + 20 * k;
            if (t_ >= start && t_ < start + 8)
                DragStep(SlotCentre(*hall, k + 2), BandMiddle(k) * r, t_ - start);
        }
        if (t_ == 300) {
            for (int k = 1; k <= 3; ++k)
                formed_ =
                    (k == 1 || formed_) && hall->Party[static_cast<std::size_t>(k)]->guildIndex == k + 2;
            Shot("party");
        }
        if (t_ == 310) gm->OnGuildMasterButton();
        if (t_ == 360) {
            Shot("master");
            return false;
        }
        return true;
    }

    bool formed() const { return formed_; }
    const std::vector<fs::path>& shots() const { return shots_; }

private:
    static float BandMiddle(int k) {
        return game::PartyDropBand::kFrom[k] + game::PartyDropBand::kHeight / 2.0f;
    }
    static engine::Vec2 SlotCentre(const game::GuildMenu& hall, int s) {
        return Centre(*hall.CharacterFolder->GetChild(static_cast<std::size_t>(s)));
    }
    void Tap(engine::Vec2 at) {
        engine::Input::FeedPointerDown(at);
        tapAt_ = at;
        releaseAt_ = t_ + 2;
    }
    void DragStep(engine::Vec2 from, float y, int i) {
        if (i == 0) engine::Input::FeedPointerDown(from);
        if (i >= 1 && i <= 5)
            engine::Input::FeedPointerMove({from.x, from.y + (y - from.y) * static_cast<float>(i) / 5.0f});
        if (i == 7) engine::Input::FeedPointerUp({from.x, y});
    }
    void Shot(const std::string& what) {
        const fs::path file = folder_ / (name_ + "-" + what + ".png");
        if (desktop_.renderer()->SaveScreenshot(file.string())) shots_.push_back(file);
    }

public:
    void AfterFrame() {
        if (releaseAt_ == t_) engine::Input::FeedPointerUp(tapAt_);
    }

private:
    app::DesktopApp& desktop_;
    fs::path folder_;
    std::string name_;
    int t_ = 0;
    int waited_ = 0;
    int releaseAt_ = -1;
    engine::Vec2 tapAt_{};
    bool formed_ = false;
    std::vector<fs::path> shots_;
};

TEST(GuildHallShotsIntegration, AFreshProfileShowsTheRosterAFocusedMemberAndAPartyFormedByDragging) {
    const char* keep = std::getenv("GUILDHALL_SHOTS");
    TempFolder temp;
    const fs::path folder = keep != nullptr ? fs::path(keep) : temp.Path();
    fs::create_directories(folder);
    std::vector<ShotCase> cases{{"en", 540, 960}};
    if (keep != nullptr) {
        cases.clear();
        for (const char* language : {"ko", "en", "ja"})
            for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2400}})
                cases.push_back({language, w, h});
    }
    for (const ShotCase& c : cases) {
        TempFolder profile;
        app::AppOptions options;
        options.headless = true;
        options.width = c.width;
        options.height = c.height;
        options.frames = 100000;
        options.profile = profile.Path().string();
        options.settings = {{"device.language", c.language}, {"device.reachability", "none"}};
        app::ProgramServices programServices(options);
        app::DesktopApp desktop(options);
        desktop.SetStart(app::StartProgram);
        const std::string name = c.language + "-" + std::to_string(c.width) + "x" + std::to_string(c.height);
        Player player(desktop, folder, name);
        desktop.SetQuitCheck([&player] {
            const bool more = player.Frame();
            player.AfterFrame();
            return !more;
        });
        EXPECT_EQ(desktop.Run(), 0) << name;
        EXPECT_TRUE(player.formed()) << name;
        ASSERT_EQ(player.shots().size(), 3u) << name;
        for (const fs::path& shot : player.shots())
            EXPECT_GT(fs::file_size(shot), 10000u) << shot;
    }
}

}  // namespace
