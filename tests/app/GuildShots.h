#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppOptions.h"
#include "app/DesktopApp.h"
#include "app/ProgramScenes.h"
#include "app/ProgramServices.h"
#include "engine/sdl/SdlRenderer.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "support/SkipOpening.h"

namespace guild_shots {

// Called every frame once the guild hall stands: the frames since then, the renderer, and the
// picture's file; true to go on. It sets `saved` once the picture is written.
using InGuild = std::function<bool(game::GameManager& gm, int sinceGuild, engine::sdl::SdlRenderer* renderer,
                                   const std::string& file, bool& saved)>;

// Plays the game headless from a fresh profile in each language at each size, the opening
// skipped, and hands the frames from the guild hall on to `inGuild`. The pictures are
// <folder>/<stem>-<language>-<W>x<H>.png.
inline void FromTheGuild(const std::string& folder, const std::string& stem,
                         const std::vector<std::pair<int, int>>& sizes, const InGuild& inGuild,
                         int maxFrames = 6000) {
    namespace fs = std::filesystem;
    for (const char* language : {"Korean", "English", "Japanese"}) {
        for (const auto& [w, h] : sizes) {
            const fs::path profile = fs::temp_directory_path() / ("guildhall-" + stem + "-shots-" + language);
            fs::remove_all(profile);
            app::AppOptions o;
            o.headless = true;
            o.width = w;
            o.height = h;
            o.profile = profile.string();
            o.settings = {{"device.language", language}, {"device.reachability", "none"}};
            const std::string file = (fs::path(folder) / (stem + "-" + language + "-" + std::to_string(w) +
                                                          "x" + std::to_string(h) + ".png"))
                                         .string();
            app::ProgramServices programServices(o);
            app::DesktopApp desktop(o);
            desktop.SetStart(app::StartProgram);
            int frame = 0;
            int guildFrame = 0;
            bool saved = false;
            desktop.SetAfterFrame([&](engine::Runtime&, engine::sdl::SdlRenderer* renderer) {
                ++frame;
                game::GameManager* gm = game::GameManager::one.get();
                if (gm == nullptr) return frame < maxFrames;
                if (guildFrame == 0) {
                    if (testing_support::SkipOpening(*gm, frame)) return frame < maxFrames;
                    const game::GuildMenu* hall = gm->myGuildMenu.get();
                    if (frame < 120 || hall == nullptr || !hall->initialized ||
                        gm->GameState != game::GS::Guild)
                        return frame < maxFrames;
                    guildFrame = frame;
                }
                return inGuild(*gm, frame - guildFrame, renderer, file, saved) && frame < maxFrames;
            });
            EXPECT_EQ(desktop.Run(), 0);
            EXPECT_TRUE(saved) << file;
        }
    }
}

// Writes the picture of this frame and ends the run.
inline bool Save(engine::sdl::SdlRenderer* renderer, const std::string& file, bool& saved) {
    saved = renderer != nullptr && renderer->SaveScreenshot(file);
    return false;
}

}  // namespace guild_shots
