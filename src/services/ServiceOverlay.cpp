/*
 * Builds and removes two full-screen panels, one for the game services' views and one for the
 * simulated video, and fills in their text. The services call in through the hook methods, and
 * button presses go back to them through weak pointers, so a service that is gone is passed over.
 * MakePanel builds both kinds of panel; the root and body it returns are kept as references,
 * through which later calls change the text or remove the panel. The shared alive_ flag tells
 * button handlers whether the overlay still exists.
 */
#include "services/ServiceOverlay.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace services {
namespace {

engine::Font OverlayFont(bool title) {
    return engine::Font{engine::FontLanguage::English, title};
}

// The new object becomes a child of parent and is made by the parent's own runtime, so it needs no
// lookup of the current one.
engine::Object& Element(engine::Object& parent, const std::string& name, engine::Vec2 anchoredPosition,
                        engine::Vec2 size) {
    engine::Object& o = parent.runtime().CreateObject(name, &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetSize(size);
    rect.SetAnchoredPosition(anchoredPosition);
    return o;
}

engine::Text& Label(engine::Object& parent, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                    const std::string& text, int fontSize, bool title) {
    auto& label = Element(parent, name, at, size).AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFont(OverlayFont(title));
    label.SetFontSize(fontSize);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    return label;
}

}  // namespace

// Holds both services weakly, so the overlay never keeps a service alive by itself.
ServiceOverlay::ServiceOverlay(std::weak_ptr<LocalGameServices> gameServices,
                               std::weak_ptr<SimulatedVideos> videos)
    : gameServices_(std::move(gameServices)), videos_(std::move(videos)) {}

// The flag is cleared before the panels go: the button handlers hold their own copy of the
// pointer, so they can still read it and do nothing once this object is gone.
ServiceOverlay::~ServiceOverlay() {
    *alive_ = false;
    engine::Destroy(view_.get());
    engine::Destroy(video_.get());
}

// Either service may be null; its hook is then not set and the matching panel has no caller from
// here.
std::shared_ptr<ServiceOverlay> ServiceOverlay::Attach(const std::shared_ptr<LocalGameServices>& gameServices,
                                                       const std::shared_ptr<SimulatedVideos>& videos) {
    auto overlay = std::make_shared<ServiceOverlay>(gameServices, videos);
    if (gameServices) gameServices->SetViewHook(overlay);
    if (videos) videos->SetOverlayHook(overlay);
    return overlay;
}

// Both pointers in the result are null when there is no current runtime. Callers store them
// unchecked, and the text setters test the body before using it.
ServiceOverlay::Panel ServiceOverlay::MakePanel(const std::string& name, const std::string& title,
                                                const std::string& buttonLabel,
                                                std::function<void()> onButton) {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (runtime == nullptr) {
        engine::Log::Error("Overlay '" + name + "' cannot open: no runtime");
        return {};
    }
    engine::Runtime::BuildScope scope(*runtime);
    engine::Object& root = runtime->CreateObject(name);
    runtime->DontDestroyOnLoad(root);
    root.AddComponent<engine::Canvas>().SetSortingOrder(kSortingOrder);
    root.AddComponent<engine::RectTransform>().SetAnchors(engine::AnchorPreset::Stretch);

    // A full-screen backdrop that takes every press, so nothing under the overlay is touched.
    engine::Object& backdrop = runtime->CreateObject("Backdrop", &root);
    auto& backRect = backdrop.AddComponent<engine::RectTransform>();
    backRect.SetAnchors(engine::AnchorPreset::Stretch);
    backRect.SetSizeDelta({0.0f, 0.0f});
    backdrop.AddComponent<engine::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.92f});

    Label(root, "Title", {0.0f, 700.0f}, {960.0f, 120.0f}, title, 64, true);
    // The body starts empty and is the one label handed back, since its text changes while the
    // panel is open.
    engine::Text& body = Label(root, "Body", {0.0f, 50.0f}, {960.0f, 1100.0f}, "", 40, false);

    engine::Object& button = Element(root, "Button", {0.0f, -720.0f}, {420.0f, 140.0f});
    button.AddComponent<engine::Image>().SetColor({0.25f, 0.25f, 0.3f, 1.0f});
    button.AddComponent<engine::Button>().AddListener(std::move(onButton));
    Label(button, "Label", {0.0f, 0.0f}, {420.0f, 140.0f}, buttonLabel, 44, true);
    return Panel{&root, &body};
}

// A view that is still open is replaced, and the service's CloseView is not called for it; only
// the Close button reports back.
void ServiceOverlay::OpenView(const GameServicesViewRequest& request) {
    engine::Destroy(view_.get());
    const bool achievements = request.view == GameServicesView::Achievements;
    Panel p = MakePanel("GameServicesView", achievements ? "Achievements" : "Leaderboard", "Close",
                        [this, alive = alive_] {
                            if (*alive) CloseView();
                        });
    view_ = p.root;
    viewBody_ = p.body;
    // Must come before the load is started: an answer given during that call would otherwise be
    // overwritten by this placeholder.
    SetViewBody("Loading...");
    if (achievements) {
        ShowAchievements();
    } else {
        ShowLeaderboard(request.boardId);
    }
}

// Needs two answers in a row: the descriptions give titles, order and the hidden mark, the states
// give progress. The description list is copied into the inner callback because the reference is
// only a parameter of the outer one.
void ServiceOverlay::ShowAchievements() {
    auto gs = gameServices_.lock();
    if (!gs) return;
    std::weak_ptr<bool> alive = alive_;
    gs->LoadAchievementDescriptions([this, alive, gs](const std::vector<AchievementDescription>& list) {
        if (alive.expired()) return;
        gs->LoadAchievements([this, alive, list](const std::vector<AchievementState>& states) {
            if (alive.expired()) return;
            std::string text;
            int done = 0;
            for (const AchievementDescription& d : list) {
                // An achievement without a state counts as 0 percent; if several states share its
                // id, the last one is used.
                double percent = 0.0;
                for (const AchievementState& s : states) {
                    if (s.id == d.id) percent = s.percentCompleted;
                }
                if (percent >= 100.0) ++done;
                // Hidden achievements get no line until complete, yet they still count in the
                // total. With three descriptions, one of them hidden at 40 and the others at 100,
                // the heading reads "2 / 3 completed" above two lines.
                if (d.hidden && percent < 100.0) continue;
                // Rounded down, so 99.9 shows as 99% and an unfinished achievement never reads
                // 100%.
                text += d.title + "  " + std::to_string(static_cast<int>(std::floor(percent))) + "%\n";
            }
            SetViewBody(std::to_string(done) + " / " + std::to_string(list.size()) + " completed\n\n" + text);
        });
    });
}

// Three outcomes are told apart: the request failed, it succeeded without a score, or it brought a
// score. The flag is tested first, because the optional alone cannot separate the first two.
void ServiceOverlay::ShowLeaderboard(const std::string& boardId) {
    auto gs = gameServices_.lock();
    if (!gs) return;
    std::weak_ptr<bool> alive = alive_;
    gs->LoadLocalPlayerScore(boardId, [this, alive](bool ok, const std::optional<LeaderboardScore>& score) {
        if (alive.expired()) return;
        if (!ok) {
            SetViewBody("The leaderboard cannot be reached.");
        } else if (!score) {
            SetViewBody("No score yet.");
        } else {
            SetViewBody("Your best: " + std::to_string(score->value) +
                        "\nRank: " + std::to_string(score->rank));
        }
    });
}

void ServiceOverlay::SetViewBody(const std::string& text) {
    if (engine::Text* body = viewBody_.get()) body->SetText(text);
}

// Runs from the Close button. The panel is removed and its reference emptied before the service is
// told, so viewPanel is already null if the service asks during that call.
void ServiceOverlay::CloseView() {
    engine::Destroy(view_.get());
    view_.reset();
    if (auto gs = gameServices_.lock()) gs->CloseView();
}

// Skip only asks the service to skip and leaves the panel standing; VideoEnded is what removes it.
void ServiceOverlay::VideoStarted(double countdownSeconds) {
    engine::Destroy(video_.get());
    Panel p = MakePanel("RewardedVideo", "Video", "Skip", [this, alive = alive_] {
        if (!*alive) return;
        if (auto v = videos_.lock()) v->Skip();
    });
    video_ = p.root;
    videoBody_ = p.body;
    // Fills the body at once, so the panel is not blank until the next countdown call.
    VideoCountdown(countdownSeconds);
}

void ServiceOverlay::VideoCountdown(double remainingSeconds) {
    // Rounds up and clamps at zero: 2.1 shows 3, 0.2 shows 1, and 0 appears only when no time is
    // left.
    const int seconds = static_cast<int>(std::ceil(remainingSeconds < 0.0 ? 0.0 : remainingSeconds));
    if (engine::Text* body = videoBody_.get())
        body->SetText("The reward comes in " + std::to_string(seconds) + " s");
}

// The panel goes away the same way for every result.
void ServiceOverlay::VideoEnded(AdResult /*result*/) {
    engine::Destroy(video_.get());
    video_.reset();
}

std::string ServiceOverlay::viewText() const {
    const engine::Text* body = viewBody_.get();
    return body == nullptr ? std::string() : body->text();
}

std::string ServiceOverlay::videoText() const {
    const engine::Text* body = videoBody_.get();
    return body == nullptr ? std::string() : body->text();
}

}  // namespace services
