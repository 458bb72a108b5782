#include "app/BattleRunner.h"

#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "app/ProgramScenes.h"
#include "app/ProgramServices.h"
#include "battle/Character.h"
#include "data/StageManager.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/sdl/PictureStore.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "guild/PartyUIBox.h"
#include "progress/PlayerData.h"
#include "story/EventUI.h"

namespace app {
namespace {

// Shop buffs and the weekday read the wall clock: a battle run always sees the same Monday noon.
class FixedClock : public engine::WallClock {
public:
    engine::DateTime Now() const override { return *engine::DateTime::FromParts(2026, 1, 5, 12, 0, 0); }
    engine::DateTime UtcNow() const override { return Now(); }
};

struct ClockScope {
    ClockScope() { engine::Clock::Set(std::make_shared<FixedClock>()); }
    ~ClockScope() { engine::Clock::Set(nullptr); }
};

struct PicturesUnread {
    PicturesUnread() { engine::sdl::PictureStore::SetReading(false); }
    ~PicturesUnread() { engine::sdl::PictureStore::SetReading(true); }
};

constexpr int kStartFrames = 3000;

void Mix(std::uint64_t& h, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (8 * i)) & 0xffu;
        h *= 1099511628211ull;
    }
}

void MixFloat(std::uint64_t& h, float f) {
    Mix(h, std::bit_cast<std::uint32_t>(f));
}

std::uint64_t FighterHash(const game::GameManager& gm) {
    std::uint64_t h = 1469598103934665603ull;
    for (const auto* side : {&gm.Party, &gm.BossMob}) {
        for (const engine::Ref<game::Character>& ref : *side) {
            const game::Character* c = ref.get();
            if (c == nullptr) {
                Mix(h, 0xffffu);
                continue;
            }
            Mix(h, static_cast<std::uint64_t>(c->setIndex));
            Mix(h, static_cast<std::uint64_t>(c->level));
            MixFloat(h, c->nowHP);
            MixFloat(h, c->nowMP);
            Mix(h, c->isDead ? 1u : 0u);
            Mix(h, static_cast<std::uint64_t>(c->KillCount));
            Mix(h, static_cast<std::uint64_t>(c->DamageDeal));
            const engine::Vec3 p = c->transform().localPosition();
            MixFloat(h, p.x);
            MixFloat(h, p.y);
        }
    }
    return h;
}

bool PartyStanding(const game::GameManager& gm) {
    for (const engine::Ref<game::Character>& fighter : gm.Party) {
        if (fighter && fighter->isValid()) return true;
    }
    return false;
}

// Party boxes 0 to 3 of the guild hall, made when the hall has none yet: box 0 holds the hero
// class, boxes 1 to 3 the rows asked for.
void PreparePartyBoxes(game::GuildMenu& hall, const game::PlayerData& player, const std::vector<int>& rows) {
    while (hall.Party.size() < 4) {
        const int i = static_cast<int>(hall.Party.size());
        engine::Object& o =
            hall.object().runtime().CreateObject("BattleRunBox" + std::to_string(i), &hall.object());
        auto& box = o.AddComponent<game::PartyUIBox>();
        box.orderIndex = i;
        box.guildIndex = i;
        hall.Party.emplace_back(&box);
    }
    if (game::PartyUIBox* box = hall.Party[0].get()) box->dataIndex = player.Class;
    for (std::size_t i = 0; i < rows.size() && i + 1 < hall.Party.size(); ++i) {
        if (game::PartyUIBox* box = hall.Party[i + 1].get()) box->dataIndex = rows[i];
    }
}

// The levels asked for on the command line, written over the profile's before the fighters read
// them; false when a class row is not in the table.
bool ApplyLevels(const AppOptions& options, game::PlayerData& player) {
    if (options.hero) {
        const auto [cls, level] = *options.hero;
        if (static_cast<std::size_t>(cls) >= player.ClassLevel.size()) return false;
        player.Class = cls;
        player.ClassLevel[static_cast<std::size_t>(cls)] = level;
        player.Level = level;
    }
    for (std::size_t i = 0; i < options.party.size() && i < options.partyLevels.size(); ++i) {
        const int row = options.party[i];
        if (row >= 0 && options.partyLevels[i] > 0 &&
            static_cast<std::size_t>(row) < player.AllGuildLevel.size())
            player.AllGuildLevel[static_cast<std::size_t>(row)] = options.partyLevels[i];
    }
    return true;
}

}  // namespace

BattleRunResult BattleRunner::Run(const AppOptions& options) {
    BattleRunResult result;
    const ClockScope clock;
    engine::Screen::SetSize(1080, 1920);
    engine::Random::Seed(*options.seed);
    auto runtime = std::make_unique<engine::Runtime>();
    engine::Runtime& rt = *runtime;
    StartProgram(rt);
    // Nothing is drawn: no picture is read from disk (each one stands as its placeholder, quietly),
    // and the battle's logic never reads a picture.
    const PicturesUnread unread;
    auto inGuild = [] {
        const game::GameManager* gm = game::GameManager::one.get();
        return gm != nullptr && gm->initialized && gm->GameState == game::GS::Guild;
    };
    for (int i = 0; i < kStartFrames && !inGuild(); ++i) {
        // A fresh profile opens with the first story scene: the run ends it at once.
        game::GameManager* starting = game::GameManager::one.get();
        if (starting != nullptr && starting->GameState == game::GS::Event && starting->myEventScene)
            starting->myEventScene->FinalizeEvent();
        rt.Step(kFrameSeconds);
    }
    game::GameManager* gm = game::GameManager::one.get();
    game::PlayerData* player = game::PlayerData::one.get();
    game::GuildMenu* hall = gm == nullptr ? nullptr : gm->myGuildMenu.get();
    if (!inGuild() || player == nullptr || hall == nullptr) {
        result.outcome = "error";
        result.error = "the guild hall did not open";
        return result;
    }
    const auto [area, stage] = *options.battle;
    const game::StageData* table = gm->Stages ? gm->Stages->AreaTable(area) : nullptr;
    if (table == nullptr || stage >= table->StageDataTotal()) {
        result.outcome = "error";
        result.error = "no stage " + std::to_string(area) + ":" + std::to_string(stage);
        return result;
    }
    if (!ApplyLevels(options, *player)) {
        result.outcome = "error";
        result.error = "no hero class " + std::to_string(options.hero->first);
        return result;
    }
    PreparePartyBoxes(*hall, *player, options.party);
    gm->nowArea = area;
    gm->nowStage = stage;
    gm->currentStageData = table->Stage(stage);
    // The battle's own draws start from the seed, whatever the start-up drew.
    engine::Random::Seed(*options.seed);
    gm->OnBattleButtonOK();
    const engine::Ref<game::GameManager> self = gm;
    auto decided = [&] { return self->isBattleEnded && self->pendingOutcome == 0; };
    while (self && !self->isBattleStarted && result.frames < kStartFrames) {
        rt.Step(kFrameSeconds);
        ++result.frames;
    }
    result.frames = 0;
    const double start = engine::Time::time();
    const auto wallStart = std::chrono::steady_clock::now();
    while (self && !decided()) {
        if (!self->isBattleEnded) {
            // The player's policy: each skill and the smite as soon as it is ready.
            self->OnSkillButton(1);
            self->OnSkillButton(2);
            self->OnSkillButton(3);
        }
        rt.Step(kFrameSeconds);
        ++result.frames;
        if (engine::Time::time() - start >= kTimeOutSeconds && !self->isBattleEnded) break;
    }
    if (!self) {
        result.outcome = "error";
        result.error = "the game manager went away";
        return result;
    }
    result.seconds = engine::Time::time() - start;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    result.hash = FighterHash(*self);
    for (const engine::Ref<game::Character>& fighter : self->Party)
        result.partyLevels.push_back(fighter && fighter->initialized ? fighter->level : 0);
    if (!self->isBattleEnded)
        result.outcome = "timeout";
    else if (self->GotSuccess)
        result.outcome = "win";
    else
        result.outcome = PartyStanding(*self) ? "loss" : "gameover";
    return result;
}

std::string BattleRunner::Describe(const BattleRunResult& r) {
    if (r.outcome == "error") return "error: " + r.error;
    char line[160];
    std::snprintf(line, sizeof line, "outcome=%s seconds=%.2f frames=%lld hash=%016llx", r.outcome.c_str(),
                  r.seconds, r.frames, static_cast<unsigned long long>(r.hash));
    return line;
}

int RunBattleMode(AppOptions options) {
    if (options.frames > 0)
        std::fputs("guildhall: --frames is ignored with --battle: the battle runs until it is decided\n",
                   stderr);
    std::filesystem::path fresh;
    if (options.profile.empty()) {
        std::random_device device;
        // The throwaway profile lives in memory where the system offers a memory-backed folder:
        // the outcome's saves then cost no disk writes.
        std::error_code error;
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
        fresh = base / ("guildhall-battle-" + std::to_string(device()));
        options.profile = fresh.string();
    }
    // A battle run talks to no back-end: its profile is offline.
    options.settings.emplace(options.settings.begin(), "device.reachability", "none");
    int code = 0;
    {
        const ProgramServices services(options);
        const BattleRunResult result = BattleRunner::Run(options);
        std::puts(BattleRunner::Describe(result).c_str());
        if (result.frames > 0 && result.wallSeconds > 0.0)
            std::fprintf(
                stderr, "guildhall: battle: %.1f us of logic per frame, %.0f times real time\n",
                1e6 * result.wallSeconds / static_cast<double>(result.frames),
                static_cast<double>(result.frames) * BattleRunner::kFrameSeconds / result.wallSeconds);
        code = result.outcome == "error" ? 1 : 0;
    }
    engine::Templates::Clear();
    if (!fresh.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(fresh, ignored);
    }
    return code;
}

}  // namespace app
