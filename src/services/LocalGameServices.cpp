#include "services/LocalGameServices.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "services/PrivateFiles.h"

namespace services {
namespace {

using engine::Log;
using nlohmann::json;

// What the platform keeps for the local player.
struct Progress {
    std::map<std::string, double> percent;     // achievement id -> highest progress reported
    std::map<std::string, std::int64_t> best;  // board id -> best score
};

// Progress is clamped to 0..100 before it is kept, so a completed achievement stands at exactly
// 100.
bool IsCompleted(double percent) {
    return percent >= 100.0;
}

}  // namespace

struct LocalGameServices::State {
    LocalGameServicesConfig config;
    bool authenticated = false;
    Progress progress;
    std::optional<GameServicesViewRequest> view;
    std::shared_ptr<GameServicesViewHook> hook;

    explicit State(LocalGameServicesConfig c) : config(std::move(c)) {}

    // With an empty folder this would be a bare file name in the working directory, which is why
    // Load and Save test the folder first.
    std::filesystem::path StatePath() const { return config.folder / kStateFile; }

    bool Knows(const std::string& id) const {
        return std::any_of(config.achievements.begin(), config.achievements.end(),
                           [&id](const AchievementDescription& d) { return d.id == id; });
    }

    void Load() {
        if (config.inMemory) return;
        if (config.folder.empty()) {
            Log::Error("game services: no profile folder set; nothing can be stored");
            return;
        }
        const std::filesystem::path path = StatePath();
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) return;
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const json doc = json::parse(text.str(), nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            // Kept aside rather than overwritten by the next save.
            const std::filesystem::path aside = path.string() + ".unreadable";
            std::filesystem::rename(path, aside, ec);
            Log::Warning(
                "game services: " + path.string() + " is unreadable; starting empty" +
                (ec ? " (could not move it aside: " + ec.message() + ")" : ", kept as " + aside.string()));
            return;
        }
        if (auto it = doc.find("achievements"); it != doc.end() && it->is_object()) {
            for (const auto& [id, value] : it->items()) {
                if (!value.is_number() || !std::isfinite(value.get<double>())) {
                    Log::Warning("game services: ignoring the stored progress of " + id);
                    continue;
                }
                progress.percent[id] = std::clamp(value.get<double>(), 0.0, 100.0);
            }
        }
        if (auto it = doc.find("leaderboards"); it != doc.end() && it->is_object()) {
            for (const auto& [board, value] : it->items()) {
                if (!value.is_number_integer()) {
                    Log::Warning("game services: ignoring the stored score of " + board);
                    continue;
                }
                progress.best[board] = value.get<std::int64_t>();
            }
        }
    }

    // Writes the whole state through a temporary file, so a failed write leaves the old one whole.
    bool Save(const Progress& next) const {
        if (config.inMemory) return true;
        if (config.folder.empty()) return false;
        std::error_code ec;
        private_files::CreateFolders(config.folder);
        json doc = {{"version", 1}, {"achievements", json::object()}, {"leaderboards", json::object()}};
        for (const auto& [id, percent] : next.percent)
            doc["achievements"][id] = percent;
        for (const auto& [board, score] : next.best)
            doc["leaderboards"][board] = score;
        const std::filesystem::path path = StatePath();
        const std::filesystem::path temp = path.string() + ".tmp";
        // Invalid UTF-8 in an identifier is replaced rather than thrown.
        if (!private_files::WriteFile(temp, doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n")) {
            Log::Error("game services: cannot write " + temp.string());
            return false;
        }
        std::filesystem::rename(temp, path, ec);
        if (ec) {
            Log::Error("game services: cannot replace " + path.string() + ": " + ec.message());
            return false;
        }
        return true;
    }

    // The gate for the calls that need a user; `what` only names the refused action in the log. It
    // is asked when the posted work runs, not when the public call is made.
    bool SignedIn(const char* what) const {
        if (!authenticated) Log::Warning(std::string("game services: ") + what + " refused: not signed in");
        return authenticated;
    }

    // Progress can only rise. With 40 stored, a report of 25 gives max(40, 25) = 40 and succeeds
    // without a write; a report of 130 is clamped to 100, saved and logged as unlocked.
    bool ReportProgress(const std::string& id, double percent) {
        if (!SignedIn("achievement report")) return false;
        if (!Knows(id)) {
            Log::Warning("game services: unknown achievement " + id);
            return false;
        }
        // Must come before the clamp, which would turn infinity into 100 and unlock the
        // achievement.
        if (!std::isfinite(percent)) {
            Log::Warning("game services: progress of " + id + " is not a number");
            return false;
        }
        const double previous = progress.percent.count(id) ? progress.percent[id] : 0.0;
        const double next = std::max(previous, std::clamp(percent, 0.0, 100.0));
        // The count test lets a first report of 0 through, so that it is stored as an entry of its
        // own.
        if (progress.percent.count(id) && next == previous) return true;
        Progress changed = progress;
        changed.percent[id] = next;
        if (!Save(changed)) return false;
        progress = std::move(changed);
        if (IsCompleted(next) && !IsCompleted(previous))
            Log::Info("game services: achievement unlocked: " + id);
        return true;
    }

    // One state for each configured achievement, in the configured order, with 0 for those never
    // reported. Stored identifiers that the configuration no longer lists are left out.
    std::vector<AchievementState> States() const {
        std::vector<AchievementState> states;
        states.reserve(config.achievements.size());
        for (const AchievementDescription& d : config.achievements) {
            const auto it = progress.percent.find(d.id);
            const double percent = it == progress.percent.end() ? 0.0 : it->second;
            states.push_back(AchievementState{d.id, percent, IsCompleted(percent)});
        }
        return states;
    }

    // Clears achievement progress only; the best scores are saved again unchanged.
    bool Reset() {
        if (!SignedIn("achievement reset")) return false;
        Progress changed = progress;
        changed.percent.clear();
        if (!Save(changed)) return false;
        progress = std::move(changed);
        Log::Info("game services: achievements reset");
        return true;
    }

    // Higher is better. An equal or lower score is a success without a write, while a board's
    // first score is stored whatever its value. Boards need no prior registration; only an empty
    // name is refused.
    bool ReportScore(const std::string& board, std::int64_t score) {
        if (!SignedIn("score report")) return false;
        if (board.empty()) {
            Log::Warning("game services: score report without a leaderboard");
            return false;
        }
        const auto it = progress.best.find(board);
        if (it != progress.best.end() && it->second >= score) return true;
        Progress changed = progress;
        changed.best[board] = score;
        if (!Save(changed)) return false;
        progress = std::move(changed);
        return true;
    }

    // The rank is one more than the number of other scores strictly above the player's, so ties
    // share a rank: a best of 500 against 900, 500 and 300 gives rank 2. A board without other
    // scores gives rank 1.
    std::optional<LeaderboardScore> LocalScore(const std::string& board) const {
        const auto it = progress.best.find(board);
        if (it == progress.best.end()) return std::nullopt;
        int better = 0;
        if (const auto others = config.otherScores.find(board); others != config.otherScores.end()) {
            better = static_cast<int>(std::count_if(others->second.begin(), others->second.end(),
                                                    [&it](std::int64_t s) { return s > it->second; }));
        }
        return LeaderboardScore{board, it->second, better + 1};
    }
};

LocalGameServices::LocalGameServices(LocalGameServicesConfig config)
    : state_(std::make_shared<State>(std::move(config))) {
    state_->Load();
}

LocalGameServices::~LocalGameServices() = default;

template <class Fn>
void LocalGameServices::Later(Fn fn) {
    // Fault and latency are read now, at the time of the call, so a later SetFaultMode does not
    // alter an answer already on its way.
    const bool reachable = state_->config.fault == FaultMode::None;
    if (!reachable) {
        Log::Debug(std::string("game services: simulated fault ") +
                   std::string(FaultModeName(state_->config.fault)));
    }
    // A strong pointer here would keep State alive past the service. If the service is destroyed
    // during the wait, the task does nothing and `done` is never called.
    std::weak_ptr<State> weak = state_;
    engine::MainThread::Post(
        [weak, reachable, fn = std::move(fn)]() {
            // The locked pointer keeps State alive until `fn` returns, even if the callback
            // destroys the service.
            if (const std::shared_ptr<State> state = weak.lock()) fn(*state, reachable);
        },
        state_->config.latencySeconds);
}

// The outcome replaces the earlier one, so a sign-in attempt under a fault also signs out a user
// who was signed in.
void LocalGameServices::Authenticate(SuccessCallback done) {
    Later([done = std::move(done)](State& s, bool reachable) {
        s.authenticated = reachable;
        if (!reachable) Log::Warning("game services: sign-in failed: the platform cannot be reached");
        if (done) done(reachable);
    });
}

bool LocalGameServices::IsAuthenticated() const {
    return state_->authenticated;
}

std::string LocalGameServices::UserName() const {
    return state_->authenticated ? state_->config.userName : std::string();
}

// Under a fault the && stops before State is touched, so nothing is checked or saved and the
// callback gets false.
void LocalGameServices::ReportProgress(std::string achievementId, double percent, SuccessCallback done) {
    Later([id = std::move(achievementId), percent, done = std::move(done)](State& s, bool reachable) {
        const bool ok = reachable && s.ReportProgress(id, percent);
        if (done) done(ok);
    });
}

// A failure arrives as an empty list, the same as a platform with no achievements;
// LoadAchievements answers in the same way.
void LocalGameServices::LoadAchievementDescriptions(DescriptionsCallback done) {
    Later([done = std::move(done)](State& s, bool reachable) {
        const bool ok = reachable && s.SignedIn("achievement load");
        if (done) done(ok ? s.config.achievements : std::vector<AchievementDescription>{});
    });
}

void LocalGameServices::LoadAchievements(StatesCallback done) {
    Later([done = std::move(done)](State& s, bool reachable) {
        const bool ok = reachable && s.SignedIn("achievement load");
        if (done) done(ok ? s.States() : std::vector<AchievementState>{});
    });
}

void LocalGameServices::ResetAllAchievements(SuccessCallback done) {
    Later([done = std::move(done)](State& s, bool reachable) {
        const bool ok = reachable && s.Reset();
        if (done) done(ok);
    });
}

void LocalGameServices::ReportScore(std::int64_t score, std::string boardId, SuccessCallback done) {
    Later([score, board = std::move(boardId), done = std::move(done)](State& s, bool reachable) {
        const bool ok = reachable && s.ReportScore(board, score);
        if (done) done(ok);
    });
}

// The callback can tell two empty cases apart: true without a score means the player has none on
// this board, false means the load failed.
void LocalGameServices::LoadLocalPlayerScore(std::string boardId, ScoreCallback done) {
    Later([board = std::move(boardId), done = std::move(done)](State& s, bool reachable) {
        const bool ok = reachable && s.SignedIn("leaderboard load");
        if (done) done(ok, ok ? s.LocalScore(board) : std::nullopt);
    });
}

void LocalGameServices::ShowAchievementsView() {
    RequestView(GameServicesViewRequest{GameServicesView::Achievements, {}});
}

void LocalGameServices::ShowLeaderboardView(std::string boardId) {
    RequestView(GameServicesViewRequest{GameServicesView::Leaderboard, std::move(boardId)});
}

// The request is recorded at once, by copy because the original is moved into the task below. The
// hook is looked up only when that task runs, so one attached in the meantime still gets the
// request; without a hook it is merely recorded.
void LocalGameServices::RequestView(GameServicesViewRequest request) {
    state_->view = request;
    // The overlay opens on the next frame, as a platform view would.
    std::weak_ptr<State> weak = state_;
    engine::MainThread::Post([weak, request = std::move(request)]() {
        const std::shared_ptr<State> s = weak.lock();
        if (s && s->hook) s->hook->OpenView(request);
    });
}

std::optional<GameServicesViewRequest> LocalGameServices::ViewRequested() const {
    return state_->view;
}

void LocalGameServices::CloseView() {
    state_->view.reset();
}

void LocalGameServices::SetViewHook(std::shared_ptr<GameServicesViewHook> hook) {
    state_->hook = std::move(hook);
}

void LocalGameServices::SetFaultMode(FaultMode mode) {
    state_->config.fault = mode;
}

std::filesystem::path LocalGameServices::StatePath() const {
    return state_->StatePath();
}

}  // namespace services
