// Battle frames of game logic (the limit is 0.1 ms for the busiest frame; `worst_us` is the worst
// frame measured, the time the mean):
// - /0: four party fighters against four enemies that never fall, archers and mages shooting
//   straight and arcing projectiles and lightning, hit effects and damage numbers, every fighter
//   holding buffs and casting its skills;
// - /1: campaign battles of the main scene played to their outcome one after another, the frames
//   with kills, casts and the outcome's payment and saves included (over the in-memory store of
//   the tests: the logic, not the disk; `worst_outcome_us` is the worst of the outcome frames);
// - /2: the same battles over the stores the game writes, a save file in SQLite and the usage
//   events' file, in a fresh profile folder under /dev/shm for each battle, so the outcome frame
//   pays for the real store's writes and for making the files: each battle is a profile's first;
// - /3: the same over one profile folder for the whole run, as a player's: the files are there
//   from the first battle on, and the progress carries from battle to battle (so the battles are
//   not those of /1 and /2; the replays' medians below say little there).
// `worst_cpu_us` is the worst single frame by the thread's CPU clock, which on a busy machine also
// counts what the machine does to the thread (a 1 us frame measured at 70 us);
// `worst_frame_median_cpu_us` is the worst frame's own cost, the median of its replays;
// `over_limit_samples` counts the frames measured over 100 us, and
// `over_limit_frames_median_cpu_us` is the highest own cost (replays' median) among those frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "MainSceneBench.h"
#include "battle/BossUI.h"
#include "battle/Character.h"
#include "battle/CharacterUIBox.h"
#include "battle/Enemy.h"
#include "battle/Player.h"
#include "battle/Projectile.h"
#include "data/AchievementData.h"
#include "data/CharacterData.h"
#include "data/ContentFile.h"
#include "data/SpriteSet.h"
#include "data/StageData.h"
#include "data/StageManager.h"
#include "data/StageSet.h"
#include "data/StringStore_Google.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "guild/PartyUIBox.h"
#include "progress/PlayerData.h"
#include "progress/StampedValue.h"
#include "progress/g1.h"
#include "scenes/MainScene.h"
#include "scenes/battle/FighterTemplates.h"
#include "services/FileAnalytics.h"
#include "services/JsonRows.h"
#include "services/Services.h"
#include "services/SqliteSaveStore.h"
#include "story/EventUI.h"
#include "support/BossBars.h"
#include "support/CharacterColumns.h"
#include "support/FakeServices.h"
#include "support/HeadlessDriver.h"
#include "support/TempFolder.h"

namespace {

// A row that never falls (the battle goes on for as long as the benchmark runs).
// Every row's first skill buffs the attack of its whole side for 5 s every 6 s; the second is
// its own kind.
struct SecondSkill {
    int kind, target;
    float param;
    int ptype;
    float param2;
};

services::JsonRows::Row Row(const std::string& name, int projectile, int attackType, SecondSkill second) {
    services::JsonRows::Row row = testing_support::BlankCharacterRow();
    for (const char* column :
         {"Name", "Name_Japanese", "Name_English", "Class", "Class_Japanese", "Class_English", "S1Name",
          "S1Name_Japanese", "S1Name_English", "S2Name", "S2Name_Japanese", "S2Name_English", "Description",
          "Description_Japanese", "Description_English"})
        row.Set(column, name);
    row.Set("Size", "1");
    row.Set("BaseHP", "1000000000");
    row.Set("maxMP", "50");
    row.Set("Attack", "10");
    row.Set("Magic", "10");
    row.Set("Range", projectile != 0 ? "5" : "1");
    row.Set("Delay", "0.3");
    row.Set("Speed", "3");
    row.Set("AttDly", "0.2");
    row.Set("Combo", "40");
    row.Set("CritRate", "20");
    row.Set("CritMulti", "2");
    row.Set("AttEffect", "13");
    row.Set("Projectile", std::to_string(projectile));
    row.Set("AttType", std::to_string(attackType));
    for (auto [column, value] : {std::pair{"Skill1", "6"}, std::pair{"S1CD", "6"}, std::pair{"S1Target", "3"},
                                 std::pair{"S1Param", "5"}, std::pair{"S1PType", "3"},
                                 std::pair{"S1Param2", "5"}, std::pair{"S2CD", "4"}})
        row.Set(column, value);
    row.Set("Skill2", std::to_string(second.kind));
    row.Set("S2Target", std::to_string(second.target));
    row.Set("S2Param", std::to_string(second.param));
    row.Set("S2PType", std::to_string(second.ptype));
    row.Set("S2Param2", std::to_string(second.param2));
    return row;
}

game::CharacterData& Table(engine::Runtime& rt, const std::string& name) {
    auto& table = rt.CreateObject(name).AddComponent<game::CharacterData>();
    table.autoUpdate = false;
    table.TableName = name;
    // A knight, an archer, a stone thrower (arcs) and a lightning mage; the sheet's row 0 is skipped.
    // Their second skills: a charge, a volley at every foe, a slow of every foe, and a regeneration.
    std::vector<services::JsonRows::Row> rows{
        Row("skip", 0, 0, {}), Row("Knight", 0, 0, {1, 1, 30, 0, 0}), Row("Archer", 1, 0, {3, 4, 20, 1, 0}),
        Row("Thrower", 6, 0, {9, 4, -20, 0, 0}), Row("Mage", -1, 1, {6, 3, 5, 1, 4})};
    table.SetCharacterData(rows, false);
    return table;
}

double MicrosecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The CPU time this thread has used, in microseconds: a frame's own work, without the time the
// thread waited while the system ran something else.
double ThreadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return 1e6 * static_cast<double>(now.tv_sec) + 1e-3 * static_cast<double>(now.tv_nsec);
}

void EndlessMelee(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    engine::Random::Seed(4242);
    engine::Runtime rt;

    // The record and the game manager are read as data: their own start-up stays out of the way.
    engine::Object& holder = rt.CreateObject("Holders");
    holder.SetActive(false);
    auto& record = rt.CreateObject("PlayerData", &holder).AddComponent<game::PlayerData>();
    game::PlayerData::one = &record;
    record.AllGuildLevel.assign(4, 30);
    record.AllGuildFaction.assign(4, 0);
    record.GuildStamina.assign(4, 100);
    record.ClassLevel.assign(4, 30);
    record.AllMobKilled.assign(4, 0);
    record.Level = 30;
    record.nowSmite = 3;
    record.maxSmite = 3;
    auto& gm = rt.CreateObject("GameManager", &holder).AddComponent<game::GameManager>();
    game::GameManager::one = &gm;
    gm.HeroCharaData = &Table(rt, "Heroes");
    gm.NPCCharaData = &Table(rt, "Members");
    gm.BossCharaData = &Table(rt, "Monsters");
    for (engine::Ref<game::SpriteSet>* sprites :
         {&gm.HeroSpriteData, &gm.NPCSpriteData, &gm.BossSpriteData}) {
        auto& set = rt.CreateObject("Sprites", &holder).AddComponent<game::SpriteSet>();
        set.Images = {"units/human-loyalists/lieutenant.png"};
        *sprites = &set;
    }
    auto& hall = rt.CreateObject("GuildMenu", &holder).AddComponent<game::GuildMenu>();
    hall.GuildCharacters.resize(4);
    gm.myGuildMenu = &hall;

    rt.CreateObject("Camera").AddComponent<engine::Camera>().SetOrthographicSize(9.6f);
    engine::Object& canvas = rt.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    gm.myUICanvas = &canvas;
    engine::Object& battle = rt.CreateObject("set_Battle");
    game::AddBattleContent(battle, gm);

    gm.myBossUI = &testing_support::BuildBossBars(rt, canvas);

    game::StageSet stage;
    stage.MobCount = 4;
    stage.StageLevel = 30;
    stage.Mob1 = 0;
    stage.Mob2 = 1;
    stage.Mob3 = 2;
    stage.Mob4 = 3;
    stage.Mob1Level = stage.Mob2Level = stage.Mob3Level = stage.Mob4Level = 30;
    gm.currentStageData = std::make_shared<const game::StageSet>(stage);
    gm.bossCount = 4;
    gm.nowArea = 0;

    for (int slot = 0; slot < 4; ++slot) {
        auto& box = rt.CreateObject("PartyBox", &holder).AddComponent<game::PartyUIBox>();
        box.dataIndex = slot;
        box.orderIndex = slot;
        box.guildIndex = slot;
        hall.Party.emplace_back(&box);
        engine::Object* p = engine::Instantiate(game::MakePlayerFighterTemplate(), &battle);
        auto* player = p->GetComponent<game::Player>();
        player->partyIndex = slot;
        player->myType = slot == 0 ? game::Character::kHeroTable : game::Character::kMemberTable;
        engine::Object& boxObject = rt.CreateObject("Box", &canvas);
        auto& ui = boxObject.AddComponent<game::CharacterUIBox>();
        for (engine::Ref<engine::Text>* text :
             {&ui.NameLabel, &ui.ClassLabel, &ui.HPLabel, &ui.MPLabel, &ui.DamageDeal})
            *text = &rt.CreateObject("Text", &boxObject).AddComponent<engine::Text>();
        for (engine::Ref<engine::Image>* image : {&ui.HPFill, &ui.MPFill, &ui.IconImage})
            *image = &rt.CreateObject("Image", &boxObject).AddComponent<engine::Image>();
        player->myUI = &ui;
        gm.Party[static_cast<std::size_t>(slot)] = player;
        engine::Object* e = engine::Instantiate(game::MakeEnemyFighterTemplate(), &battle);
        auto* enemy = e->GetComponent<game::Enemy>();
        enemy->partyIndex = slot;
        gm.BossMob[static_cast<std::size_t>(slot)] = enemy;
    }
    rt.Step(1.0 / 60.0);
    rt.Step(1.0 / 60.0);
    gm.isBattleStarted = true;
    // Into the thick of it: the fighters have met, shots fly and effects play.
    for (int i = 0; i < 600; ++i)
        rt.Step(1.0 / 60.0);

    // The guild master's skills fire as soon as they are ready, as if its buttons were pressed.
    game::Character* master = gm.Party[0].get();
    int casts = 0;
    double worst = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < 2; ++k)
            if (master->SkillCount[static_cast<std::size_t>(k)] <= 0.0f && master->CastSkill(k)) ++casts;
        rt.Step(1.0 / 60.0);
        worst = std::max(worst, MicrosecondsSince(start));
    }
    state.counters["worst_us"] = worst;
    int buffs = 0;
    for (const auto& side : {gm.Party, gm.BossMob})
        for (const engine::Ref<game::Character>& c : side)
            buffs += c->RunningValueBuffs(3);
    state.counters["attack_buffs"] = static_cast<double>(buffs);
    state.counters["master_casts"] = static_cast<double>(casts);
    state.counters["projectiles"] = static_cast<double>(rt.FindObjectsOfType<game::Projectile>().size());
    state.counters["objects"] = static_cast<double>(rt.objectCount());
}
// The campaign benchmark plays stages 0 to 9 of area 0 in turn.
constexpr int kCampaignStages = 10;

// The main scene over the fakes, in the guild hall, from which battles start as its battle button
// starts them; the guild master fires both skills whenever they are ready.
class Campaign {
public:
    // `profile`: the folder of the real stores, or none for the fakes' stores in memory.
    Campaign(int stage, const std::filesystem::path* profile) : driver_(0.02), stage_(stage) {
        if (profile != nullptr) {
            services::ServiceSet set = services::Services::set();
            set.saves =
                std::make_shared<services::SqliteSaveStore>(*profile / services::SqliteSaveStore::kFileName);
            set.analytics =
                std::make_shared<services::FileAnalytics>(*profile / services::FileAnalytics::kFileName);
            services::Services::Install(std::move(set));
        }
        bench_scene::BuildMainScene(services_, driver_);
        InGuild();
    }

    // In the guild hall (a story scene that opens is ended at once); false when it never opens.
    bool InGuild() {
        for (int i = 0; i < 3000; ++i) {
            game::GameManager* gm = game::GameManager::one.get();
            if (gm != nullptr && gm->initialized && gm->GameState == game::GS::Guild) return true;
            if (gm != nullptr && gm->GameState == game::GS::Event && gm->myEventScene)
                gm->myEventScene->FinalizeEvent();
            driver_.Step();
        }
        return false;
    }

    // Starts the stage of area 0 and steps until its fighters are out.
    bool StartBattle() {
        game::GameManager* gm = game::GameManager::one.get();
        if (gm == nullptr || !gm->Stages) return false;
        const game::StageData* table = gm->Stages->AreaTable(0);
        if (table == nullptr || table->StageDataTotal() == 0) return false;
        const int stage = stage_ % std::min(table->StageDataTotal(), kCampaignStages);
        gm->nowArea = 0;
        gm->nowStage = stage;
        gm->currentStageData = table->Stage(stage);
        gm->OnBattleButtonOK();
        return driver_.StepUntil([gm] { return gm->isBattleStarted; }, 3000);
    }

    // One frame of the battle, the player's policy first; true once the outcome is settled.
    bool Frame() {
        game::GameManager* gm = game::GameManager::one.get();
        if (!gm->isBattleEnded) {
            gm->OnSkillButton(1);
            gm->OnSkillButton(2);
        }
        driver_.Step();
        return gm->isBattleEnded && gm->pendingOutcome == 0;
    }

private:
    testing_support::FakeServices services_;
    testing_support::HeadlessDriver driver_;
    int stage_ = 0;
};

double Median(std::vector<double>& values) {
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

// Where the campaign's battles keep their progress.
enum class Stores {
    InMemory,     // the fakes' stores, fresh for each battle
    FreshFolder,  // the real stores in a new profile folder for each battle
    KeptFolder,   // the real stores in one profile folder for the whole run, as a player's
};

// A folder under /dev/shm where there is one: the disk's own speed is left out.
std::unique_ptr<TempFolder> ProfileFolder() {
    return std::make_unique<TempFolder>(std::filesystem::is_directory("/dev/shm")
                                            ? std::filesystem::path("/dev/shm")
                                            : std::filesystem::temp_directory_path());
}

// The most game logic may take in one frame.
constexpr double kLimitUs = 100.0;

// Each battle in a main scene of its own, stages 0 to 9 of area 0 in turn.
void CampaignBattles(benchmark::State& state, Stores stores) {
    int battles = 0;
    // The folder outlives the stores in it.
    std::unique_ptr<TempFolder> folder = stores == Stores::InMemory ? nullptr : ProfileFolder();
    auto campaign = std::make_unique<Campaign>(battles, folder ? &folder->Path() : nullptr);
    if (!campaign->StartBattle()) {
        state.SkipWithError("no battle started");
        return;
    }
    double worst = 0.0;
    double worstOutcome = 0.0;
    double worstCpu = 0.0;
    double worstOutcomeCpu = 0.0;
    std::vector<double> outcomes;
    // The CPU time of each frame by stage and frame number: every battle of a stage replays the
    // same frames, so the median over a frame's replays is its own cost, whatever else the
    // machine did meanwhile (another thread on the same core, interrupts).
    std::map<std::pair<int, int>, std::vector<double>> replays;
    int frame = 0;
    for (auto _ : state) {
        const double cpuStart = ThreadMicroseconds();
        const auto start = std::chrono::steady_clock::now();
        const bool decided = campaign->Frame();
        const double us = MicrosecondsSince(start);
        const double cpu = ThreadMicroseconds() - cpuStart;
        worst = std::max(worst, us);
        worstCpu = std::max(worstCpu, cpu);
        replays[{battles % kCampaignStages, frame++}].push_back(cpu);
        if (!decided) continue;
        frame = 0;
        worstOutcome = std::max(worstOutcome, us);
        worstOutcomeCpu = std::max(worstOutcomeCpu, cpu);
        outcomes.push_back(us);
        state.PauseTiming();
        ++battles;
        campaign.reset();
        if (stores == Stores::FreshFolder) folder = ProfileFolder();
        campaign = std::make_unique<Campaign>(battles, folder ? &folder->Path() : nullptr);
        const bool started = campaign->StartBattle();
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the next battle did not start");
            break;
        }
    }
    state.counters["worst_us"] = worst;
    state.counters["worst_outcome_us"] = worstOutcome;
    // The same in the thread's CPU time: what the frames cost themselves, preemption left out.
    state.counters["worst_cpu_us"] = worstCpu;
    state.counters["worst_outcome_cpu_us"] = worstOutcomeCpu;
    // The worst of a few hundred outcome frames is one preempted frame on a busy machine; the
    // median says what an outcome frame itself costs.
    if (!outcomes.empty()) state.counters["median_outcome_us"] = Median(outcomes);
    // The worst frame's own cost: the worst over distinct frames of the median of their replays
    // (frames replayed fewer than 3 times are left out, their median says little).
    // Beside it, the frames measured over the 100 us limit at least once: how many such samples,
    // and the highest of those frames' own medians (a frame whose median is far below the limit
    // was slowed by the machine, not by its own work).
    double worstReplayed = 0.0;
    int overLimit = 0;
    double overLimitMedian = 0.0;
    for (auto& [where, cpus] : replays) {
        const auto over = std::count_if(cpus.begin(), cpus.end(), [](double cpu) { return cpu > kLimitUs; });
        overLimit += static_cast<int>(over);
        if (cpus.size() < 3) continue;
        const double median = Median(cpus);
        worstReplayed = std::max(worstReplayed, median);
        if (over > 0) overLimitMedian = std::max(overLimitMedian, median);
    }
    state.counters["worst_frame_median_cpu_us"] = worstReplayed;
    state.counters["over_limit_samples"] = overLimit;
    state.counters["over_limit_frames_median_cpu_us"] = overLimitMedian;
    state.counters["battles"] = battles;
}

void BM_BattleFrame(benchmark::State& state) {
    if (state.range(0) == 0)
        EndlessMelee(state);
    else
        CampaignBattles(state, state.range(0) == 1   ? Stores::InMemory
                               : state.range(0) == 2 ? Stores::FreshFolder
                                                     : Stores::KeptFolder);
}
BENCHMARK(BM_BattleFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
