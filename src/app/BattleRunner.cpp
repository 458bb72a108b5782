#include "app/BattleRunner.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

#include "app/ProgramScenes.h"
#include "app/ProgramServices.h"
#include "battle/Character.h"
#include "data/CharacterData.h"
#include "data/ContentFile.h"
#include "data/StageManager.h"
#include "engine/DateTime.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/WallClock.h"
#include "engine/ui/PictureSource.h"
#include "engine/ui/Text.h"
#include "flow/GameManager.h"
#include "guild/GuildMenu.h"
#include "guild/PartyUIBox.h"
#include "progress/PlayerData.h"
#include "progress/StampedValue.h"
#include "screens/ShopMenu.h"
#include "services/SqliteDatabase.h"
#include "story/EventUI.h"
#include "widgets/MessageBox.h"
#include "widgets/MessageManager.h"

namespace app {
namespace {

// Shop buffs, the weekday and the smite's refill read the wall clock: a battle run sees one fixed
// moment, the same for the same profile and arguments.
class FixedClock : public engine::WallClock {
public:
    explicit FixedClock(engine::DateTime now) : now_(now) {}
    engine::DateTime Now() const override { return now_; }
    engine::DateTime UtcNow() const override { return now_; }

private:
    engine::DateTime now_;
};

struct ClockScope {
    explicit ClockScope(engine::DateTime now) { engine::Clock::Set(std::make_shared<FixedClock>(now)); }
    ~ClockScope() { engine::Clock::Set(nullptr); }
};

// Installs the source that reads nothing for its life, then gives back the one installed before.
struct PicturesUnread {
    PicturesUnread() : before(&engine::PictureSource::Get()) { engine::PictureSource::Install(nullptr); }
    ~PicturesUnread() { engine::PictureSource::Install(before); }
    PicturesUnread(const PicturesUnread&) = delete;
    PicturesUnread& operator=(const PicturesUnread&) = delete;
    engine::PictureSource* before;
};

// Limits two separate waits, for the guild hall and for the start of the battle. At 0.02 s a
// frame, 3000 frames are 60 s of game time.
constexpr int kStartFrames = 3000;

// One FNV-1a round for each of the eight bytes, lowest first: xor the byte in, then multiply by
// the 64-bit FNV prime. Shifting the bytes out keeps the result independent of the machine's byte
// order.
void Mix(std::uint64_t& h, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= (v >> (8 * i)) & 0xffu;
        h *= 1099511628211ull;
    }
}

// Mixes the exact bits and not a rounded value, so the smallest difference in a float changes the
// hash; even 0.0 and -0.0 count as different.
void MixFloat(std::uint64_t& h, float f) {
    Mix(h, std::bit_cast<std::uint32_t>(f));
}

// Goes through the party and then the enemies, slot by slot. The order counts, and so does the set
// of fields: adding, dropping or reordering one changes the hash of every battle, and results kept
// from before no longer compare.
std::uint64_t FighterHash(const game::GameManager& gm) {
    std::uint64_t h = 1469598103934665603ull;
    for (const auto* side : {&gm.Party, &gm.BossMob}) {
        for (const engine::Ref<game::Character>& ref : *side) {
            const game::Character* c = ref.get();
            if (c == nullptr) {
                // An empty slot leaves a mark of its own, so a fighter in slot 0 with slot 1 empty
                // does not hash like the reverse.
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

// Separates the two kinds of defeat in Run: "loss" while a valid fighter remains in the party,
// "gameover" when none does.
bool PartyStanding(const game::GameManager& gm) {
    for (const engine::Ref<game::Character>& fighter : gm.Party) {
        if (fighter && fighter->isValid()) return true;
    }
    return false;
}

// Party boxes 0 to 3 of the guild hall, made when the hall has none yet: box 0 holds the hero
// class, boxes 1 to 3 the rows asked for.
void PreparePartyBoxes(game::GuildMenu& hall, const game::PlayerData& player, const std::vector<int>& rows) {
    // Adds only the boxes that are missing; those the hall already has are kept and merely get new
    // rows below.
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
    // Row i goes to box i + 1, since box 0 is the hero's: "2,5,-1" puts 2, 5 and -1 into boxes 1,
    // 2 and 3. With fewer rows the remaining boxes keep what they hold.
    for (std::size_t i = 0; i < rows.size() && i + 1 < hall.Party.size(); ++i) {
        if (game::PartyUIBox* box = hall.Party[i + 1].get()) box->dataIndex = rows[i];
    }
}

// The levels asked for on the command line, written over the profile's before the fighters read
// them; the reason when a class or member row is not in the table.
std::string ApplyLevels(const AppOptions& options, const game::GameManager& gm, game::PlayerData& player) {
    if (options.hero) {
        const auto [cls, level] = *options.hero;
        if (static_cast<std::size_t>(cls) >= player.ClassLevel.size())
            return "no hero class " + std::to_string(cls);
    }
    const int memberRows = gm.NPCCharaData ? gm.NPCCharaData->CharacterDataTotal() : 0;
    for (const int row : options.party) {
        if (row >= memberRows || static_cast<std::size_t>(std::max(row, 0)) >= player.AllGuildLevel.size())
            return "no guild member row " + std::to_string(row);
    }
    if (options.hero) {
        const auto [cls, level] = *options.hero;
        player.Class = cls;
        player.ClassLevel[static_cast<std::size_t>(cls)] = level;
        player.Level = level;
    }
    for (std::size_t i = 0; i < options.party.size() && i < options.partyLevels.size(); ++i) {
        const int row = options.party[i];
        if (row >= 0 && options.partyLevels[i] > 0)
            player.AllGuildLevel[static_cast<std::size_t>(row)] = options.partyLevels[i];
    }
    return {};
}

// The stage as the mission screen sets it: the area's shown stage is saved, then the battle's
// area, stage and stage row are the manager's.
void ChooseStage(game::GameManager& gm, game::PlayerData& player, int area, int stage) {
    const auto a = static_cast<std::size_t>(area);
    if (a < player.RecentStage.size()) {
        player.RecentStage[a] = stage;
        player.SaveStage();
    }
    gm.nowArea = area;
    gm.nowStage = stage;
    const game::StageData* table = gm.Stages ? gm.Stages->AreaTable(area) : nullptr;
    gm.currentStageData = table != nullptr ? table->Stage(stage) : nullptr;
    if (gm.currentStageData) gm.bossCount = gm.currentStageData->MobCount;
}

// The three strongest joined members (the higher row first on a tie), as many as the profile has
// opened party boxes for: the third box opens at the first area's stage 5, the fourth at 14.
std::vector<int> BestParty(const game::PlayerData& player, int memberRows) {
    std::vector<int> joined;
    for (int row = 0; row < memberRows && static_cast<std::size_t>(row) < player.AllGuildJoin.size() &&
                      static_cast<std::size_t>(row) < player.AllGuildLevel.size();
         ++row)
        if (player.AllGuildJoin[static_cast<std::size_t>(row)] > 0) joined.push_back(row);
    std::stable_sort(joined.begin(), joined.end(), [&player](int a, int b) {
        const int la = player.AllGuildLevel[static_cast<std::size_t>(a)];
        const int lb = player.AllGuildLevel[static_cast<std::size_t>(b)];
        return la != lb ? la > lb : a > b;
    });
    const int reached = player.StageLimit.empty() ? 0 : player.StageLimit[0];
    const std::size_t boxes = reached >= 14 ? 3 : reached >= 5 ? 2 : 1;
    if (joined.size() > boxes) joined.resize(boxes);
    return joined;
}

// The mission screen offers the open areas, each up to its furthest stage reached.
bool StageOffered(const game::PlayerData& player, int area, int stage) {
    const auto a = static_cast<std::size_t>(area);
    return area < player.AreaOpen && a < player.StageLimit.size() && stage <= player.StageLimit[a];
}

// The enemy slot with the fewest hit points left, or -1 when none stands.
int WeakestEnemy(const game::GameManager& gm, int& standing) {
    int weakest = -1;
    float least = 0.0f;
    standing = 0;
    for (std::size_t i = 0; i < gm.BossMob.size(); ++i) {
        const game::Character* enemy = gm.BossMob[i].get();
        if (enemy == nullptr || !enemy->isValid()) continue;
        ++standing;
        if (weakest < 0 || enemy->nowHP < least) {
            weakest = static_cast<int>(i);
            least = enemy->nowHP;
        }
    }
    return weakest;
}

// One frame of the player's hands during the fight.
void PlayPolicy(game::GameManager& gm, BattlePolicy policy) {
    gm.OnSkillButton(1);
    gm.OnSkillButton(2);
    if (policy == BattlePolicy::Eager) {
        gm.OnSkillButton(3);
        return;
    }
    int standing = 0;
    const int weakest = WeakestEnemy(gm, standing);
    // A tap on an enemy makes it the guild master's target; tapping it again would let it go.
    if (weakest >= 0 && gm.mainTarget != weakest + 10) gm.mainTarget = weakest + 10;
    const game::PlayerData* player = game::PlayerData::one.get();
    if (player != nullptr && (standing == 1 || player->nowSmite >= 2)) gm.OnSkillButton(3);
}

bool InGuild() {
    const game::GameManager* gm = game::GameManager::one.get();
    const game::GuildMenu* hall = gm == nullptr ? nullptr : gm->myGuildMenu.get();
    // The hall's own first-frame set-up empties the party boxes: the run waits for it.
    return gm != nullptr && gm->initialized && gm->GameState == game::GS::Guild && hall != nullptr &&
           hall->initialized;
}

// A story scene the game plays is read to its end at once, as a player skipping it.
void SkipStory(game::GameManager& gm) {
    if (gm.GameState == game::GS::Event && gm.myEventScene) gm.myEventScene->FinalizeEvent();
}

// The message box on screen, answered as a player who wants on: OK, Yes to leaving the battle
// once asked, No to anything else asked.
void AnswerBox(game::GameManager& gm, bool leaveAsked, bool yes = false) {
    game::MessageManager* messages = gm.myMessage.get();
    game::MessageBox* box = messages == nullptr ? nullptr : messages->openBox();
    if (box == nullptr || !box->Initialized || box->answered()) return;
    const engine::Object* yesNo = box->YesNoButtonSet.get();
    if (yesNo == nullptr || !yesNo->activeSelf()) {
        box->GetButton(0);
        return;
    }
    const engine::Text* title = box->TitleText.get();
    const bool leaving = leaveAsked && title != nullptr && title->text() == game::GameManager::Str(206);
    box->GetButton(leaving || yes ? 1 : -1);
}

bool BoxOpen(const game::GameManager& gm) {
    const game::MessageManager* messages = gm.myMessage.get();
    return messages != nullptr && messages->isOn;
}

constexpr double kIdleBeforeLeaving = 1.0;  // game seconds without a box before leaving is pressed
constexpr int kEndFrames = 6000;
constexpr int kSettleFrames = 3000;

// Steps until no box has been open for a while, answering each: Yes to every question when
// `yes`, else as AnswerBox does.
void SettleBoxes(engine::Runtime& rt, game::GameManager& gm, bool yes) {
    double idle = 0.0;
    for (int frame = 0; frame < kSettleFrames && idle < kIdleBeforeLeaving; ++frame) {
        AnswerBox(gm, false, yes);
        idle = BoxOpen(gm) ? 0.0 : idle + BattleRunner::kFrameSeconds;
        rt.Step(BattleRunner::kFrameSeconds);
    }
}

// The purchases asked for, each as a player presses its button and says Yes to its price.
void Shop(engine::Runtime& rt, game::GameManager& gm, const std::vector<std::string>& buys) {
    const engine::Ref<game::GameManager> self = &gm;
    for (const std::string& what : buys) {
        if (!self) return;
        if (what == "smite-level")
            self->UpgradeSmiteLevel();
        else if (what == "smite-stock")
            self->UpgradeSmiteStock();
        else if (what == "smite-refill")
            self->RefillSmite();
        else if (game::ShopMenu* shop = self->myShopMenu.get())
            shop->ButtonItem(0);
        SettleBoxes(rt, *self, true);
    }
}

// From the decision to the guild hall, as a player: every box answered, the leave button pressed
// once the boxes are done, the way back and any story scene it unlocks, and the save after it.
std::string FinishBattle(engine::Runtime& rt, const engine::Ref<game::GameManager>& self) {
    bool leaveAsked = false;
    double idle = 0.0;
    for (int frame = 0; frame < kEndFrames; ++frame) {
        if (!self) return "the game manager went away";
        game::GameManager& gm = *self;
        if (leaveAsked && !gm.isLeaving && InGuild() && !BoxOpen(gm) && gm.MustSave == 0) return {};
        SkipStory(gm);
        AnswerBox(gm, leaveAsked);
        // Off the hall, on a screen a story scene or a drawn class opened: the back key leaves it.
        const bool aside = leaveAsked && gm.GameState != game::GS::Guild &&
                           gm.GameState != game::GS::Battle && gm.GameState != game::GS::Event;
        const bool waiting =
            (!leaveAsked && gm.GameState == game::GS::Battle && gm.pendingOutcome == 0) || aside;
        idle = !waiting || BoxOpen(gm) ? 0.0 : idle + BattleRunner::kFrameSeconds;
        if (idle >= kIdleBeforeLeaving) {
            idle = 0.0;
            if (aside) {
                gm.DoBackButtonUI();
            } else {
                gm.OnSkillButton(0);
                leaveAsked = true;
            }
        }
        rt.Step(BattleRunner::kFrameSeconds);
    }
    const game::GameManager* gm = self.get();
    return "the battle did not return to the guild (screen " +
           std::to_string(gm == nullptr ? -1 : static_cast<int>(gm->GameState)) + ", a box " +
           (gm != nullptr && BoxOpen(*gm) ? "open" : "closed") + ")";
}

std::string ProfileLine(const game::GameManager& gm, const game::PlayerData& player) {
    auto at = [](const std::vector<int>& list, int i, int otherwise) {
        return i >= 0 && static_cast<std::size_t>(i) < list.size() ? list[static_cast<std::size_t>(i)]
                                                                   : otherwise;
    };
    std::string line = "profile gold=" + std::to_string(player.Gold) +
                       " master=" + std::to_string(player.Class) + ":" +
                       std::to_string(at(player.ClassLevel, player.Class, player.Level)) + " party=";
    const game::GuildMenu* hall = gm.myGuildMenu.get();
    for (int k = 1; k <= 3; ++k) {
        const game::PartyUIBox* box = hall != nullptr && static_cast<std::size_t>(k) < hall->Party.size()
                                          ? hall->Party[k].get()
                                          : nullptr;
        const int row = box == nullptr ? -1 : box->dataIndex;
        line += (k > 1 ? "," : "") + std::to_string(row < 0 ? -1 : at(player.AllGuildLevel, row, -1));
    }
    line += " stages=";
    const int areas = static_cast<int>(player.StageLimit.size());
    for (int a = 0; a < areas; ++a)
        line +=
            (a > 0 ? "," : "") + std::to_string(a < player.AreaOpen ? at(player.StageLimit, a, 0) + 1 : 0);
    return line;
}

// The latest stamp of the stamped values in a save file (UTF-16 texts) or a back-end file (plain
// texts); the smallest date-time when there is none or no file.
engine::DateTime LatestStamp(const std::filesystem::path& file, std::string_view query, bool wide) {
    engine::DateTime latest;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return latest;
    services::SqliteDatabase db;
    if (!db.Open(file, "battle clock", [](services::SqliteDatabase&) { return true; })) return latest;
    services::SqliteDatabase::Statement rows = db.Prepare(query);
    while (rows.Valid() && rows.Next()) {
        std::string text;
        if (wide) {
            const std::vector<unsigned char> bytes = rows.ColumnBlob(0);
            // The stamp is plain ASCII at the front: every other byte of the 16-bit units.
            for (std::size_t i = 0; i + 1 < bytes.size() && text.size() < 64; i += 2)
                text += static_cast<char>(bytes[i + 1] == 0 ? bytes[i] : '?');
        } else {
            text = rows.ColumnText(0).substr(0, 64);
        }
        const auto value = game::StampedValue::Parse(text);
        if (value && latest < value->stamp) latest = value->stamp;
    }
    return latest;
}

}  // namespace

engine::DateTime BattleRunner::BaseClock() {
    return *engine::DateTime::FromParts(2026, 1, 5, 12, 0, 0);
}

engine::DateTime BattleRunner::ProfileClock(const std::string& profile, int waitMinutes) {
    engine::DateTime now = BaseClock();
    if (!profile.empty()) {
        const std::filesystem::path folder = profile;
        for (const engine::DateTime stamp :
             {LatestStamp(folder / "save.db", "SELECT text FROM save_values WHERE text IS NOT NULL", true),
              LatestStamp(folder / "cloud" / "backend.sqlite", "SELECT value FROM user_data", false)}) {
            // One second later, so that the run's saves are the newer ones at the next merge.
            if (!(stamp.AddSeconds(1.0) < now)) now = stamp.AddSeconds(1.0);
        }
    }
    return now.AddMinutes(waitMinutes);
}

BattleRunResult BattleRunner::Run(const AppOptions& options, engine::DateTime now, bool keptProfile) {
    BattleRunResult result;
    const ClockScope clock(now);
    engine::Screen::SetSize(1080, 1920);
    engine::Random::Seed(*options.seed);
    auto runtime = std::make_unique<engine::Runtime>();
    engine::Runtime& rt = *runtime;
    StartProgram(rt);
    // Nothing is drawn: no picture is read from disk (each one stands as its placeholder, quietly),
    // and the battle's logic never reads a picture.
    const PicturesUnread unread;
    for (int i = 0; i < kStartFrames && !InGuild(); ++i) {
        // A fresh profile opens with the first story scene: the run ends it at once.
        if (game::GameManager* starting = game::GameManager::one.get()) SkipStory(*starting);
        rt.Step(kFrameSeconds);
    }
    game::GameManager* gm = game::GameManager::one.get();
    game::PlayerData* player = game::PlayerData::one.get();
    game::GuildMenu* hall = gm == nullptr ? nullptr : gm->myGuildMenu.get();
    if (!InGuild() || player == nullptr || hall == nullptr) {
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
    if (std::string why = ApplyLevels(options, *gm, *player); !why.empty()) {
        result.outcome = "error";
        result.error = why;
        return result;
    }
    const engine::Ref<game::GameManager> self0 = gm;
    if (keptProfile && !StageOffered(*player, area, stage)) {
        result.outcome = "error";
        result.error =
            "stage " + std::to_string(area) + ":" + std::to_string(stage) + " is not open on this profile";
        return result;
    }
    Shop(rt, *gm, options.buys);
    if (!self0) {
        result.outcome = "error";
        result.error = "the game manager went away";
        return result;
    }
    const int memberRows = gm->NPCCharaData ? gm->NPCCharaData->CharacterDataTotal() : 0;
    PreparePartyBoxes(*hall, *player, options.bestParty ? BestParty(*player, memberRows) : options.party);
    ChooseStage(*gm, *player, area, stage);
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
        if (!self->isBattleEnded) PlayPolicy(*self, options.policy);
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
    if (!keptProfile) return result;
    if (std::string why = FinishBattle(rt, self); !why.empty()) {
        result.outcome = "error";
        result.error = why;
        return result;
    }
    if (const game::PlayerData* kept = game::PlayerData::one.get())
        result.profile = ProfileLine(*self, *kept);
    return result;
}

std::string BattleRunner::Describe(const BattleRunResult& r) {
    if (r.outcome == "error") return "error: " + r.error;
    char line[200];
    std::snprintf(line, sizeof line, "outcome=%s seconds=%.2f frames=%lld hash=%016llx wall_ms=%.3f",
                  r.outcome.c_str(), r.seconds, r.frames, static_cast<unsigned long long>(r.hash),
                  1000.0 * r.wallSeconds);
    return r.profile.empty() ? std::string(line) : std::string(line) + "\n" + r.profile;
}

BattleRunResult RunProgramBattle(AppOptions options) {
    std::filesystem::path fresh;
    if (options.profile.empty()) {
        // The throwaway profile lives in memory where the system offers a memory-backed folder:
        // the outcome's saves then cost no disk writes. One random draw names the process's
        // folders; a count tells its battles apart.
        static const std::filesystem::path base = [] {
            std::error_code error;
            const std::filesystem::path memory = "/dev/shm";
            return std::filesystem::is_directory(memory, error) ? memory
                                                                : std::filesystem::temp_directory_path();
        }();
        static const std::string name = "guildhall-battle-" + std::to_string(std::random_device{}()) + "-";
        static unsigned long long count = 0;
        fresh = base / (name + std::to_string(count++));
        options.profile = fresh.string();
    }
    // A battle run talks to no back-end: its profile is offline.
    options.settings.emplace(options.settings.begin(), "device.reachability", "none");
    BattleRunResult result;
    {
        const engine::DateTime now =
            BattleRunner::ProfileClock(fresh.empty() ? options.profile : std::string(), options.waitMinutes);
        const ProgramServices services(options, !fresh.empty());
        result = BattleRunner::Run(options, now, fresh.empty());
    }
    engine::Templates::Clear();
    if (!fresh.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(fresh, ignored);
    }
    return result;
}

namespace {

ParsedOptions ParseBattleLine(const AppOptions& list, const std::string& text);

void PrintTotal(std::FILE* out, std::size_t battles, double seconds,
                std::chrono::steady_clock::time_point processStart) {
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
    std::fprintf(out, "total battles=%zu seconds=%.2f wall_seconds=%.3f speed=%.0f\n", battles, seconds, wall,
                 wall > 0.0 ? seconds / wall : 0.0);
    std::fflush(out);
}

}  // namespace

int RunBattleStream(const AppOptions& list, std::istream& in, std::FILE* out,
                    std::chrono::steady_clock::time_point processStart) {
    game::ContentFile::KeepInMemory(true);
    int code = 0;
    std::size_t battles = 0;
    double seconds = 0.0;
    for (std::string text; std::getline(in, text);) {
        const ParsedOptions parsed = ParseBattleLine(list, text);
        if (!parsed.options) {
            if (!parsed.error.empty()) {
                std::fprintf(out, "error: %s\n", parsed.error.c_str());
                std::fflush(out);
                code = 1;
            }
            continue;
        }
        const BattleRunResult result = RunProgramBattle(*parsed.options);
        std::fprintf(out, "%s\n", BattleRunner::Describe(result).c_str());
        std::fflush(out);
        if (result.outcome == "error") code = 1;
        ++battles;
        seconds += result.seconds;
    }
    game::ContentFile::KeepInMemory(false);
    PrintTotal(out, battles, seconds, processStart);
    return code;
}

int RunBattleMode(AppOptions options, std::FILE* out) {
    const auto processStart = std::chrono::steady_clock::now();
    if (options.frames > 0)
        std::fputs("guildhall: --frames is ignored with --battle: the battle runs until it is decided\n",
                   stderr);
    if (options.battles.empty()) {
        const BattleRunResult result = RunProgramBattle(options);
        std::fprintf(out, "%s\n", BattleRunner::Describe(result).c_str());
        std::fflush(out);
        if (result.frames > 0 && result.wallSeconds > 0.0)
            std::fprintf(
                stderr, "guildhall: battle: %.1f us of logic per frame, %.0f times real time\n",
                1e6 * result.wallSeconds / static_cast<double>(result.frames),
                static_cast<double>(result.frames) * BattleRunner::kFrameSeconds / result.wallSeconds);
        return result.outcome == "error" ? 1 : 0;
    }
    if (options.battles == "-") return RunBattleStream(options, std::cin, out, processStart);
    const BattleList list = ReadBattleList(options);
    if (!list.error.empty()) {
        std::fprintf(out, "error: %s\n", list.error.c_str());
        return 1;
    }
    int code = 0;
    double seconds = 0.0;
    // The content is read and parsed by the first battle; the others start from copies.
    game::ContentFile::KeepInMemory(true);
    for (const AppOptions& battle : list.battles) {
        const BattleRunResult result = RunProgramBattle(battle);
        std::fprintf(out, "%s\n", BattleRunner::Describe(result).c_str());
        std::fflush(out);
        if (result.outcome == "error") code = 1;
        seconds += result.seconds;
    }
    game::ContentFile::KeepInMemory(false);
    PrintTotal(out, list.battles.size(), seconds, processStart);
    return code;
}

namespace {

// One line of a battle list; empty options for a blank or '#' line; an error on a mistake.
ParsedOptions ParseBattleLine(const AppOptions& list, const std::string& text) {
    std::istringstream words(text);
    std::vector<std::string> args{"--headless"};
    for (std::string word; words >> word;)
        args.push_back(word);
    if (args.size() == 1 || args[1].starts_with('#')) return {std::nullopt, {}};
    ParsedOptions parsed = ParseAppOptions(args);
    if (parsed.options && !parsed.options->battle) parsed = {std::nullopt, "no --battle"};
    if (!parsed.options) return parsed;
    AppOptions& battle = *parsed.options;
    if (battle.profile.empty()) battle.profile = list.profile;
    battle.settings.insert(battle.settings.begin(), list.settings.begin(), list.settings.end());
    if (!battle.policySet) battle.policy = list.policy;
    if (!battle.waitSet) battle.waitMinutes = list.waitMinutes;
    return parsed;
}

}  // namespace

BattleList ReadBattleList(const AppOptions& list) {
    BattleList read;
    std::ifstream file(list.battles);
    if (!file) {
        read.error = "cannot read the battle list " + list.battles;
        return read;
    }
    std::string text;
    int number = 0;
    while (std::getline(file, text)) {
        ++number;
        ParsedOptions parsed = ParseBattleLine(list, text);
        if (!parsed.options && parsed.error.empty()) continue;
        if (!parsed.options) {
            read.battles.clear();
            read.error = list.battles + " line " + std::to_string(number) + ": " + parsed.error;
            return read;
        }
        read.battles.push_back(std::move(*parsed.options));
    }
    if (read.battles.empty()) read.error = list.battles + " names no battle";
    return read;
}

}  // namespace app
