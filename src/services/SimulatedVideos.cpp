/*
 * Acts out rewarded videos as a small phase machine driven by delayed posts to the main thread.
 * Initialize starts a load, the load ends in Ready, Show moves to Playing, and the end of a video
 * or a skip leads back to Loading. The data sits in a shared State that the posted callbacks hold
 * only weakly, so they do nothing once the owner is gone. A serial number taken when a callback is
 * posted tells it later whether its phase is still the current one. Results reach the caller
 * through the callback given to Show, and the overlay through the hook.
 */
#include "services/SimulatedVideos.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/MainThread.h"

namespace services {
namespace {

using engine::Log;

constexpr double kStepSeconds = 1.0;
constexpr double kEpsilon = 1e-9;

// Posts the answer instead of calling back directly, so that a caller of Show or Skip is not
// re-entered before that call has returned. An empty callback is dropped, since invoking it would
// throw.
void AnswerLater(RewardedVideos::ResultCallback done, AdResult result) {
    if (!done) return;
    engine::MainThread::Post([done = std::move(done), result]() { done(result); });
}

}  // namespace

// Must be owned by a shared_ptr, because weak_from_this gives the posted callbacks their handle on
// it.
struct SimulatedVideos::State : std::enable_shared_from_this<State> {
    SimulatedVideosConfig config;
    Phase phase = Phase::NotInitialized;
    bool testMode = false;
    double remaining = 0.0;
    // Every change of phase bumps it, so callbacks of an earlier phase find themselves stale.
    unsigned serial = 0;
    // The callback of the playing video. It is moved out when the video ends, so it is answered
    // once.
    ResultCallback pending;
    std::shared_ptr<VideoOverlayHook> hook;

    explicit State(SimulatedVideosConfig c) : config(std::move(c)) {}

    // Also serves as the reload after a show. Raising the serial makes any step or load posted
    // earlier stale.
    void StartLoading() {
        phase = Phase::Loading;
        const unsigned mine = ++serial;
        std::weak_ptr<State> weak = weak_from_this();
        engine::MainThread::Post(
            [weak, mine]() {
                const std::shared_ptr<State> s = weak.lock();
                if (s && s->serial == mine && s->phase == Phase::Loading) s->phase = Phase::Ready;
            },
            config.loadSeconds);
    }

    // Takes the serial as it stands, since all steps of one video belong to the same phase. A
    // video of 2.5 seconds runs in steps of 1, 1 and 0.5; one of 0 seconds posts a single step of
    // 0 and so still ends in a callback, not inside Show.
    void ScheduleStep() {
        const double step = std::min(kStepSeconds, remaining);
        const unsigned mine = serial;
        std::weak_ptr<State> weak = weak_from_this();
        engine::MainThread::Post(
            [weak, mine, step]() {
                const std::shared_ptr<State> s = weak.lock();
                if (s && s->serial == mine && s->phase == Phase::Playing) s->Step(step);
            },
            step);
    }

    void Step(double step) {
        remaining = std::max(0.0, remaining - step);
        // The tolerance absorbs rounding left over from the subtractions, which would otherwise
        // cost one more tiny step.
        if (remaining <= kEpsilon) {
            remaining = 0.0;
            // The callback is taken out and the phase changed before the hook or the caller hears
            // of the end. Either may call back into this class, and must then find the video over
            // and the slot for a new callback free.
            ResultCallback done = std::move(pending);
            pending = nullptr;
            AfterShow();
            Log::Info("rewarded videos: video finished");
            if (hook) hook->VideoEnded(AdResult::Finished);
            // Already on a main-thread callback of a later frame.
            if (done) done(AdResult::Finished);
            return;
        }
        if (hook) hook->VideoCountdown(remaining);
        // If the hook skipped the video during the countdown call, this step is still posted, but
        // it finds the phase no longer Playing and does nothing.
        ScheduleStep();
    }

    void AfterShow() {
        if (config.enabled) {
            StartLoading();
        } else {
            // No load is posted here, so the phase stays at Loading and no video becomes ready.
            phase = Phase::Loading;
            ++serial;
        }
    }
};

SimulatedVideos::SimulatedVideos(SimulatedVideosConfig config)
    : state_(std::make_shared<State>(std::move(config))) {
    // Negative times are raised to 0 before they are used as delays or as a countdown.
    state_->config.countdownSeconds = std::max(0.0, state_->config.countdownSeconds);
    state_->config.loadSeconds = std::max(0.0, state_->config.loadSeconds);
}

SimulatedVideos::~SimulatedVideos() = default;

// Only the first successful call counts. A refusal for lack of support or of a game identifier
// leaves the phase untouched, so a later call with an identifier can still succeed.
void SimulatedVideos::Initialize(std::string gameId, bool testMode) {
    State& s = *state_;
    if (!s.config.supported) {
        Log::Warning("rewarded videos: not supported on this platform");
        return;
    }
    if (s.phase != Phase::NotInitialized) {
        Log::Debug("rewarded videos: already initialized");
        return;
    }
    if (gameId.empty()) {
        Log::Warning("rewarded videos: no game identifier; not initialized");
        return;
    }
    s.testMode = testMode;
    Log::Info(std::string("rewarded videos: initialized") + (testMode ? " in test mode" : "") +
              (s.config.enabled ? "" : "; videos are off"));
    if (s.config.enabled) {
        s.StartLoading();
    } else {
        s.phase = Phase::Loading;
    }
}

bool SimulatedVideos::IsSupported() const {
    return state_->config.supported;
}

bool SimulatedVideos::IsInitialized() const {
    return state_->phase != Phase::NotInitialized;
}

bool SimulatedVideos::IsReady() const {
    return state_->config.enabled && state_->phase == Phase::Ready;
}

void SimulatedVideos::Show(ResultCallback done) {
    State& s = *state_;
    if (!IsReady()) {
        // Tests the lasting causes before the passing ones, so the log names the reason that
        // matters most: with videos off it says so, even though the phase reads Loading.
        const char* reason = !s.config.supported                ? "not supported"
                             : !s.config.enabled                ? "videos are off"
                             : s.phase == Phase::NotInitialized ? "not initialized"
                             : s.phase == Phase::Playing        ? "a video is playing"
                                                                : "no video loaded";
        Log::Warning(std::string("rewarded videos: show failed: ") + reason);
        AnswerLater(std::move(done), AdResult::Failed);
        return;
    }
    s.phase = Phase::Playing;
    // A new serial ties the coming steps to this video alone.
    ++s.serial;
    s.remaining = s.config.countdownSeconds;
    s.pending = std::move(done);
    Log::Info("rewarded videos: video started");
    if (s.hook) s.hook->VideoStarted(s.remaining);
    // The hook may have skipped at once.
    if (s.phase == Phase::Playing) s.ScheduleStep();
}

// Ends the video in the same order as Step does, with the state settled before the hook is told.
// The hook hears of it during this call, while the caller's result is posted.
void SimulatedVideos::Skip() {
    State& s = *state_;
    if (s.phase != Phase::Playing) {
        Log::Debug("rewarded videos: nothing to skip");
        return;
    }
    ResultCallback done = std::move(s.pending);
    s.pending = nullptr;
    s.remaining = 0.0;
    s.AfterShow();
    Log::Info("rewarded videos: video skipped");
    if (s.hook) s.hook->VideoEnded(AdResult::Skipped);
    AnswerLater(std::move(done), AdResult::Skipped);
}

bool SimulatedVideos::IsShowing() const {
    return state_->phase == Phase::Playing;
}

double SimulatedVideos::RemainingSeconds() const {
    return IsShowing() ? state_->remaining : 0.0;
}

SimulatedVideos::Phase SimulatedVideos::CurrentPhase() const {
    return state_->phase;
}

bool SimulatedVideos::TestMode() const {
    return state_->testMode;
}

void SimulatedVideos::SetOverlayHook(std::shared_ptr<VideoOverlayHook> hook) {
    state_->hook = std::move(hook);
}

}  // namespace services
