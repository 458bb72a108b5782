/*
 * Loads team colour palettes with TeamColors, turns a range into a map from key colours to team
 * colours, and checks that PictureStore applies those maps when it loads unit sprites. The first
 * tests look at the parsed file and the computed map alone; the later ones hand the maps to the
 * store and read pixels back. Colours in the maps are 0xRRGGBB, pixels are 0xAARRGGBB. The store's
 * roots and team maps are static, so the fixture clears them after each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/sdl/PictureStore.h"
#include "engine/sdl/TeamColors.h"

namespace {

using engine::sdl::PictureStore;
using engine::sdl::TeamColors;
using Rgb = TeamColors::Rgb;

const std::filesystem::path kFixtures = std::filesystem::path(GUILDHALL_FIXTURES) / "teamcolor";
const std::filesystem::path kInstalled = "/usr/share/games/wesnoth/1.16/data/core/team-colors.cfg";

// A row of a picture: 0xAARRGGBB per pixel.
std::vector<std::uint32_t> Row(const engine::PictureRef& p, int y) {
    std::vector<std::uint32_t> out;
    SDL_Surface* s = p->pixels();
    // The pitch is in bytes, so the row offset is added to a byte pointer before the cast to
    // 32-bit pixels. The surface must have 32 bits a pixel.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * s->pitch);
    // Copies the pixels, so the result stays valid after a temporary PictureRef passed by the
    // caller is gone.
    out.assign(row, row + s->w);
    return out;
}
std::vector<std::uint32_t> FirstRow(const engine::PictureRef& p) {
    return Row(p, 0);
}

class TeamColorsTest : public ::testing::Test {
protected:
    ~TeamColorsTest() override {
        // A map left behind would recolour unit sprites loaded by later tests.
        PictureStore::SetTeamColors({});
        PictureStore::SetRoots({});
    }
};

TEST_F(TeamColorsTest, ReadsThePaletteAndTheRangesOfATeamColourFile) {
    const auto colors = TeamColors::Load(kFixtures / "team-colors.cfg", "magenta");
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->keys(), (std::vector<Rgb>{0x400020, 0x800040, 0xE00080, 0xF070B0, 0xFFC0E0}));
    ASSERT_NE(colors->range("blue"), nullptr);
    EXPECT_EQ(colors->range("blue")->average, 0x2040A0u);
    EXPECT_EQ(colors->range("red")->shadow, 0x200000u);
    EXPECT_EQ(colors->range("broken"), nullptr);  // a colour of five digits is no colour
    EXPECT_EQ(colors->range("purple"), nullptr);
    // An unknown palette name and a missing file both give an empty result, whereas one unusable
    // range leaves the rest of the file readable.
    EXPECT_FALSE(TeamColors::Load(kFixtures / "team-colors.cfg", "orange"));
    EXPECT_FALSE(TeamColors::Load(kFixtures / "no-such.cfg", "magenta"));
}

TEST_F(TeamColorsTest, KeysBecomeShadesOfTheTeamColourByTheirLightness) {
    const auto colors = TeamColors::Load(kFixtures / "team-colors.cfg", "magenta");
    ASSERT_TRUE(colors);
    const auto blue = colors->Mapping(*colors->range("blue"));
    ASSERT_EQ(blue.size(), 5u);
    // The most saturated key is the team's own colour; darker keys lean to the shadow, lighter
    // ones to the highlight, in the order of their lightness.
    EXPECT_EQ(blue.at(0xE00080), 0x2040A0u);
    // The channels of 0x400020 add up to 96, those of the reference key 0xE00080 to 352. The ratio
    // is about 0.27, and 0x2040A0 scaled by it is (9, 17, 44), or 0x09112C.
    EXPECT_EQ(blue.at(0x400020), 0x09112Cu);
    // This key adds up to 671, which is 319 of the 413 steps from 352 to white's 765, about 0.77.
    // Going that far from 0x2040A0 towards white gives (204, 212, 233), or 0xCCD4E9.
    EXPECT_EQ(blue.at(0xFFC0E0), 0xCCD4E9u);
    auto lightness = [](Rgb c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
    std::vector<Rgb> order = {0x400020, 0x800040, 0xE00080, 0xF070B0, 0xFFC0E0};
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(lightness(blue.at(order[i - 1])), lightness(blue.at(order[i])));
    const auto red = colors->Mapping(*colors->range("red"));
    EXPECT_EQ(red.at(0xE00080), 0xC02010u);
    // No team colour may itself be a key; otherwise a recoloured sprite would still contain key
    // pixels, and a second pass would change it again.
    for (const auto& [key, team] : red)
        EXPECT_EQ(blue.count(team) + red.count(team), 0u) << std::hex << team << " is a key colour";
}

TEST_F(TeamColorsTest, UnitSpritesAreRecolouredOnLoadPerTeamAndOtherPicturesAreNot) {
    const auto colors = TeamColors::Load(kFixtures / "team-colors.cfg", "magenta");
    ASSERT_TRUE(colors);
    PictureStore::SetRoots({kFixtures.string()});
    // The position in this list is the team number: blue is 0, which Get() uses when no team is
    // given, and red is 1.
    PictureStore::SetTeamColors(
        {colors->Mapping(*colors->range("blue")), colors->Mapping(*colors->range("red"))});

    const std::vector<std::uint32_t> party = FirstRow(PictureStore::Get("units/knight.png"));
    ASSERT_EQ(party.size(), 8u);
    EXPECT_EQ(party[0], 0xFF09112Cu);
    EXPECT_EQ(party[2], 0xFF2040A0u);
    EXPECT_EQ(party[5], 0xFF808080u);  // not a key colour
    EXPECT_EQ(party[6], 0x802040A0u);  // half clear: the alpha stays
    // Only the colour is compared for this pixel; the mask removes its alpha.
    EXPECT_EQ(party[7] & 0xFFFFFFu, 0x2040A0u);

    // Near a key, of its hue: the key's team colour shifted alike. Farther off, or of another hue: kept.
    const std::vector<std::uint32_t> edges = Row(PictureStore::Get("units/knight.png"), 1);
    // This is the team colour 0x2040A0 with 6, 4 and 6 added to its channels, the pixel's own
    // distance from its key carried over.
    EXPECT_EQ(edges[0], 0xFF2644A6u);
    EXPECT_EQ(edges[1], 0xFF8040C0u);
    EXPECT_EQ(edges[2], 0xFFD02060u);
    EXPECT_EQ(edges[3], 0xFF808080u);

    const std::vector<std::uint32_t> enemy = FirstRow(PictureStore::Get("units/knight.png", 1));
    EXPECT_EQ(enemy[2], 0xFFC02010u);
    // Pictures are shared per name and team: the same pair gives the same object, another team
    // gives a separate one, so recolouring for one side never shows on the other.
    EXPECT_EQ(PictureStore::Get("units/knight.png", 1), PictureStore::Get("units/knight.png", 1));
    EXPECT_NE(PictureStore::Get("units/knight.png", 1), PictureStore::Get("units/knight.png"));

    // Outside the unit folder the same pixels stay as drawn.
    EXPECT_EQ(FirstRow(PictureStore::Get("scenery/banner.png"))[2], 0xFFE00080u);
    EXPECT_EQ(FirstRow(PictureStore::Get("scenery/banner.png", 1))[2], 0xFFE00080u);
    // A team without a mapping leaves the sprite as drawn.
    EXPECT_EQ(FirstRow(PictureStore::Get("units/knight.png", 7))[2], 0xFFE00080u);
}

// The installed art's own palette: nineteen keys, and no key pixel left in a real unit sprite.
TEST_F(TeamColorsTest, TheInstalledPaletteLeavesNoKeyColourInAUnitSprite) {
    if (!std::filesystem::exists(kInstalled)) GTEST_SKIP() << "art packages not installed";
    const auto colors = TeamColors::Load(kInstalled, "magenta");
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->keys().size(), 19u);
    ASSERT_NE(colors->range("blue"), nullptr);
    ASSERT_NE(colors->range("red"), nullptr);
    const std::unordered_set<Rgb> keys(colors->keys().begin(), colors->keys().end());

    const std::string art = "/usr/share/games/wesnoth/1.16/data/core/images";
    const std::string sprite = "units/human-loyalists/swordsman.png";
    // Checked apart from the palette file, since one can be present without the other.
    if (!std::filesystem::exists(art + "/" + sprite)) GTEST_SKIP() << "unit sprites not installed";
    PictureStore::SetRoots({art});
    auto countKeys = [&keys](const engine::PictureRef& p) {
        SDL_Surface* s = p->pixels();
        int n = 0;
        for (int y = 0; y < s->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
            // Fully clear pixels are skipped because their colour is never seen. The others count
            // only on an exact match with a key, whatever their alpha.
            for (int x = 0; x < s->w; ++x)
                n += (row[x] >> 24) != 0 && keys.count(row[x] & 0xFFFFFFu) != 0 ? 1 : 0;
        }
        return n;
    };
    // Has to run before the team maps are set, or the zeros below would prove nothing. The same
    // sprite is fetched again afterwards, so the store must not hand back this uncoloured copy
    // once the maps have changed.
    EXPECT_GT(countKeys(PictureStore::Get(sprite)), 0);  // the art does carry key pixels
    PictureStore::SetTeamColors(
        {colors->Mapping(*colors->range("blue")), colors->Mapping(*colors->range("red"))});
    for (const char* frame :
         {"units/human-loyalists/swordsman.png", "units/human-loyalists/swordsman-attack-1.png",
          "units/human-loyalists/swordsman-attack-2.png", "units/human-loyalists/swordsman-attack-3.png",
          "units/human-loyalists/swordsman-idle-1.png", "units/orcs/grunt.png"}) {
        EXPECT_EQ(countKeys(PictureStore::Get(frame)), 0) << frame;
        EXPECT_EQ(countKeys(PictureStore::Get(frame, 1)), 0) << frame;
    }
}

}  // namespace
