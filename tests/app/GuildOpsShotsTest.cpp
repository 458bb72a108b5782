// The program from a fresh profile, headless: a gift, a proposal, a training and every guild
// service (for gold or by a simulated rewarded video) used through the button of the screen that
// binds it, with screenshots of the scenes and boxes.
// GUILDHALL_SHOTS=<folder> keeps the pictures there and takes every language at two screen sizes;
// without it one language and size run into a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "progress/PlayerData.h"
#include "support/ScriptedHallPlayer.h"
#include "support/TempFolder.h"
#include "widgets/MessageBox.h"

namespace fs = std::filesystem;

namespace {

// Searches depth first: a parent is tested before its children, and children in index order, so
// the first match wins when a name occurs twice. Null means the name is nowhere under the root.
engine::Object* FindNamed(engine::Object& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (engine::Object* found = FindNamed(*root.GetChild(i), name)) return found;
    return nullptr;
}

class Player : public testing_support::ScriptedHallPlayer {
public:
    using ScriptedHallPlayer::ScriptedHallPlayer;

    bool giftDone_ = false, trainingStarted_ = false, trainingDone_ = false, proposed_ = false,
         refilled_ = false, recovered_ = false, masterReloaded_ = false, masterVideoReloaded_ = false,
         hallVideoReloaded_ = false, hallVideoRefilled_ = false, levelledUp_ = false, stockedUp_ = false,
         smiteVideoRefilled_ = false;

protected:
    bool Step(game::GameManager& manager, game::GuildMenu& guild) override {
        game::GameManager* gm = &manager;
        game::GuildMenu* hall = &guild;
        const int now = t();
        game::PlayerData& p = *game::PlayerData::one;
        // Notices the script does not look at are closed as they come.
        // (A confirmation left to them would be answered Yes without its button being tapped.)
        static constexpr std::pair<int, int> kLooking[] = {
            {90, 160},    {730, 800},   {1230, 1300}, {1990, 2060}, {2190, 2260}, {1095, 1115}, {2340, 2410},
            {2600, 2660}, {2970, 3030}, {3290, 3350}, {3680, 3740}, {3790, 3850}, {3890, 3950}};
        bool looking = false;
        for (const auto& [from, to] : kLooking)
            looking = looking || (now >= from && now <= to);
        if (!looking && now % 10 == 0) CloseInitialized(gm);
        const auto at = [now](int frame) { return now == frame; };
        if (at(60)) {
            p.Gold = 1000000;
            p.nowSmite = 2;
            TapNamed(hall->CharacterFolder->GetChild(2));
        }
        // A gift through the focus box's button.
        if (at(100)) TapNamed(Find(gm, "GiftButton"));
        if (at(150)) TapYes(gm);
        if (at(150 + 60 * 4)) Shot("gift");
        if (at(150 + 60 * 8)) giftDone_ = gm->GameState == game::GS::Guild && Closed(gm);
        // Training through its button.
        if (at(700)) TapNamed(hall->CharacterFolder->GetChild(2));
        if (at(740)) TapNamed(Find(gm, "TrainingButton"));
        if (at(790)) TapYes(gm);
        if (at(790 + 60 * 3)) {
            trainingStarted_ = gm->GameState == game::GS::Training;
            Shot("training");
        }
        if (at(1100)) engine::Input::FeedKeyDown(engine::Key::Escape);
        if (at(1102)) engine::Input::FeedKeyUp(engine::Key::Escape);
        if (at(1110)) Shot("training-result");
        if (at(1160)) trainingDone_ = gm->GameState == game::GS::Guild && Closed(gm);
        // A proposal.
        if (at(1200)) {
            TapNamed(hall->CharacterFolder->GetChild(3));
            p.AllGuildFaction[static_cast<std::size_t>(hall->GuildCharacters[3].setIndex)] = 1000;
            p.Kicked = 4;
        }
        if (at(1240)) TapNamed(Find(gm, "GiftButton"));
        if (at(1290)) TapYes(gm);
        if (at(1290 + 60 * 6)) Shot("propose");
        if (at(1290 + 60 * 10)) proposed_ = p.EngagedNPC >= 0 && Closed(gm);
        // The smite screen's refill.
        if (at(1950)) gm->OnSmiteUpgadeButton();
        if (at(2000)) TapNamed(Find(gm, "RefillButton"));
        if (at(2040)) Shot("smite-refill");
        if (at(2050)) TapYes(gm);
        if (at(2100)) refilled_ = p.nowSmite == p.maxSmite && Closed(gm);
        // The guild-master screen's recovery.
        if (at(2150)) gm->OnGuildMasterButton();
        if (at(2200)) TapNamed(Find(gm, "RecoverButton"));
        if (at(2240)) Shot("recover");
        if (at(2250)) TapYes(gm);
        if (at(2300)) recovered_ = p.ShopPurchase[1] > 0 && Closed(gm);
        // The guild-master screen's reload for gold; it returns to the hall.
        if (at(2350)) {
            Remember(p);
            TapNamed(Find(gm, "ReloadButton"));
        }
        if (at(2400)) TapYes(gm);
        if (at(2520)) {
            masterReloaded_ = p.Gold < gold_ && p.ShopPurchase[1] > reloads_ && Closed(gm);
            gm->OnGuildMasterButton();
        }
        // Its reload by video; a finished video pays for the new roster.
        if (at(2610)) {
            Remember(p);
            TapNamed(gm->GuildMasterMenu ? FindNamed(gm->GuildMasterMenu->object(), "ADReloadButton")
                                         : nullptr);
        }
        if (at(2650)) TapYes(gm);
        if (at(2680)) Shot("master-video");
        if (at(2900)) {
            masterVideoReloaded_ = p.ShopPurchase[1] == reloads_ + 2 && p.Gold == gold_ && Closed(gm);
            TapNamed(gm->GuildMasterMenu ? FindNamed(gm->GuildMasterMenu->object(), "ExitButton") : nullptr);
        }
        // The hall's video buttons: the roster reload and the smite refill.
        if (at(2980)) {
            Remember(p);
            TapNamed(hall->RefreshADButtonBack ? &hall->RefreshADButtonBack->object() : nullptr);
        }
        if (at(3020)) TapYes(gm);
        if (at(3250)) hallVideoReloaded_ = p.ShopPurchase[1] == reloads_ + 2 && Closed(gm);
        if (at(3300)) {
            p.nowSmite = 0;
            Remember(p);
            TapNamed(hall->SmiteRefillADBack ? &hall->SmiteRefillADBack->object() : nullptr);
        }
        if (at(3340)) TapYes(gm);
        if (at(3570)) hallVideoRefilled_ = VideoRefilled(p) && Closed(gm);
        // The smite screen's level, stock and video refill.
        if (at(3630)) gm->OnSmiteUpgadeButton();
        if (at(3690)) {
            Remember(p);
            TapNamed(Find(gm, "LevelUpButton"));
        }
        if (at(3730)) TapYes(gm);
        if (at(3780)) levelledUp_ = p.SmiteLevel == level_ + 1 && p.Gold < gold_ && Closed(gm);
        if (at(3800)) {
            Remember(p);
            TapNamed(Find(gm, "StockUpButton"));
        }
        if (at(3840)) TapYes(gm);
        if (at(3880)) stockedUp_ = p.maxSmite == stock_ + 1 && p.Gold < gold_ && Closed(gm);
        if (at(3900)) {
            p.nowSmite = 0;
            Remember(p);
            TapNamed(Find(gm, "RefillAD"));
        }
        if (at(3940)) TapYes(gm);
        if (at(4170)) {
            smiteVideoRefilled_ = VideoRefilled(p) && Closed(gm);
            return false;
        }
        return true;
    }

private:
    void Remember(const game::PlayerData& p) {
        gold_ = p.Gold;
        reloads_ = p.ShopPurchase[1];
        refills_ = p.ShopPurchase[2];
        level_ = p.SmiteLevel;
        stock_ = p.maxSmite;
        smite_ = p.nowSmite;
    }
    // A finished video adds three points (up to the stock) without taking gold.
    bool VideoRefilled(const game::PlayerData& p) const {
        return p.nowSmite == std::min(smite_ + 3, p.maxSmite) && p.ShopPurchase[2] == refills_ + 2 &&
               p.Gold == gold_;
    }
    static engine::Object* Find(game::GameManager* gm, std::string_view name) {
        return gm->myUICanvas ? FindNamed(*gm->myUICanvas, name) : nullptr;
    }
    // Closes every open box with OK / Yes; true when none stays open.
    // Closes the outcome's boxes; true when none is left open.
    static bool Closed(game::GameManager* gm) {
        for (int i = 0; i < 5 && gm->myMessage->openBox() != nullptr; ++i)
            gm->myMessage->openBox()->GetButton(1);
        return gm->myMessage->openBox() == nullptr;
    }
    static void CloseInitialized(game::GameManager* gm) {
        game::MessageBox* box = gm->myMessage->openBox();
        if (box != nullptr && box->Initialized) box->GetButton(1);
    }
    void TapYes(game::GameManager* gm) {
        game::MessageBox* box = gm->myMessage->openBox();
        if (box == nullptr || !box->YesNoButtonSet) return;
        TapNamed(box->YesNoButtonSet->Find("Yes"));
    }

    int gold_ = 0, reloads_ = 0, refills_ = 0, level_ = 0, stock_ = 0, smite_ = 0;
};

TEST(GuildOpsShotsIntegration, GiftTrainingProposalAndServicesThroughTheirButtons) {
    const char* keep = std::getenv("GUILDHALL_SHOTS");
    TempFolder temp;
    const fs::path folder = keep != nullptr ? fs::path(keep) : temp.Path();
    fs::create_directories(folder);
    // Short simulated videos that are ready soon after start and after each show.
    const testing_support::Settings videos{
        {"ads.game_id", "ops-test"}, {"ads.countdown", "1"}, {"ads.load_seconds", "0.2"}};
    for (const testing_support::ShotCase& c : testing_support::ShotCases(keep != nullptr)) {
        testing_support::ShotProgram program(c, videos);
        const std::string name = c.Name() + "-ops";
        Player player(program.desktop(), folder, name);
        EXPECT_EQ(player.Run(), 0) << name;
        EXPECT_TRUE(player.giftDone_) << name;
        EXPECT_TRUE(player.trainingStarted_) << name;
        EXPECT_TRUE(player.trainingDone_) << name;
        EXPECT_TRUE(player.proposed_) << name;
        EXPECT_TRUE(player.refilled_) << name;
        EXPECT_TRUE(player.recovered_) << name;
        EXPECT_TRUE(player.masterReloaded_) << name;
        EXPECT_TRUE(player.masterVideoReloaded_) << name;
        EXPECT_TRUE(player.hallVideoReloaded_) << name;
        EXPECT_TRUE(player.hallVideoRefilled_) << name;
        EXPECT_TRUE(player.levelledUp_) << name;
        EXPECT_TRUE(player.stockedUp_) << name;
        EXPECT_TRUE(player.smiteVideoRefilled_) << name;
        EXPECT_EQ(player.shots().size(), 7u) << name;
    }
}

}  // namespace
