#pragma once

#include <optional>
#include <string>

#include "engine/Random.h"
#include "guild/GuildHallTestScene.h"
#include "guild/GuildOps.h"
#include "progress/RecordCodes.h"
#include "services/Services.h"

namespace guild_test {

// The guild hall with fixed prices, a seeded generator and helpers to answer boxes and read what a
// restart would load.
class GuildOpsScene : public GuildHallScene {
protected:
    void StartOps() {
        StartHall();
        engine::Random::Seed(1234);
        game::PriceData& price = *gm->myPrice;
        price.priceRefillSmiteBase = 100;
        price.priceRefillSmiteExt = 50;
        price.priceUpgradeSmiteBase = 250;
        price.priceUpgradeSmiteExt = 0;
        price.priceStockUpSmiteBase = 1000;
        price.priceStockUpSmiteExt = 0;
        price.priceUpdateGuildBase = 99;
        price.priceUpdateGuildExt = 0;
        price.priceRecoverGuildBase = 1000;
        price.priceRecoverGuildExt = 0;
        price.priceGiftBase = 10;
        price.priceGiftExt = 0;
        price.priceProposeBase = 5000;
        price.priceProposeExt = 0;
        price.priceTrainingBase = 20;
        price.priceTrainingExt = 0;
        player().Gold = 100000;
    }

    // Closes the open box with Yes (or OK) or No and lets it go.
    void Answer(bool yes) {
        game::MessageBox* box = OpenBox();
        ASSERT_NE(box, nullptr);
        driver.Step(Frames(0.5));
        box->GetButton(yes ? 1 : -1);
        driver.Step(Frames(0.5));
    }
    // Closes every open box with OK.
    void CloseAll() {
        for (int i = 0; i < 20 && OpenBox() != nullptr; ++i)
            Answer(true);
    }
    std::string BoxTitle() {
        game::MessageBox* box = OpenBox();
        return box ? box->TitleText->text() : std::string("<none>");
    }
    std::string BoxBody() {
        game::MessageBox* box = OpenBox();
        if (box == nullptr) return "<none>";
        for (engine::Object* layout : {box->TextMessage.get(), box->IconMessage.get()})
            if (layout && layout->activeSelf())
                return layout->GetChild(0)->GetComponent<engine::Text>()->text();
        return "";
    }

    // The affection of member row r as a restart would load it.
    std::optional<int> StoredAffection(int row) {
        const auto v = LocalValue("nNPC_" + std::to_string(row));
        if (!v) return std::nullopt;
        const auto rec = game::RecordCodes::ReadNpcRecord(std::stoi(*v));
        if (!rec) return std::nullopt;
        return rec->faction;
    }
    std::optional<int> StoredInt(const std::string& key) {
        const auto v = LocalValue(key);
        if (!v) return std::nullopt;
        return std::stoi(*v);
    }
    // Every member's stored affection equals the one in memory.
    void ExpectAffectionStored() {
        for (std::size_t r = 0; r < player().AllGuildFaction.size(); ++r)
            EXPECT_EQ(StoredAffection(static_cast<int>(r)), player().AllGuildFaction[r]) << "row " << r;
    }
    // Focus on roster slot s (a member).
    int FocusMember(int s = 2) {
        hall().SetFocusCharacter(s);
        return hall().FocusSet;
    }
};

}  // namespace guild_test
