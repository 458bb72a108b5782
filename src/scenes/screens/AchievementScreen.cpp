#include "scenes/screens/AchievementScreen.h"

#include <algorithm>

#include "engine/Screen.h"
#include "engine/ui/PointerHandlers.h"
#include "flow/GameManager.h"
#include "scenes/screens/ScreenLayout.h"
#include "screens/AchievementItem.h"
#include "screens/AchievementMenu.h"

namespace game {

using namespace screens_layout;
using engine::Vec2;

namespace {

constexpr Words kLoadingWords{"불러오는 중…", "Loading…", "読み込み中…"};
// The caption of the button that opens the platform's achievements view.
constexpr int kAchievementsViewButtonText = 441;
constexpr float kViewHeight = 1320.0f;
// Used both to size a row and to find its edges when hiding it, so a row of another height would
// be hidden at the wrong moment.
constexpr float kRowHeight = 120.0f;

// Scrolls the rows of a window by dragging, and hides the rows outside the window (the canvas has
// no clipping).
class DragScroll : public engine::Component, public engine::IDragHandler {
public:
    engine::Ref<engine::RectTransform> content;

    void OnDrag(const engine::PointerEventData& data) override {
        engine::RectTransform* rect = content.get();
        if (rect == nullptr) return;
        // Turns pointer movement from screen pixels into units of the 1920 high canvas: on a 960
        // pixel high screen a drag of 10 moves the list by 20. A height of zero falls back to a
        // factor of 1 instead of dividing by it.
        const float canvasScale =
            engine::Screen::height() > 0 ? 1920.0f / static_cast<float>(engine::Screen::height()) : 1.0f;
        // The furthest scroll puts the last row at the window's bottom: content 3000 high gives
        // 1680. Content shorter than the window gives 0 and cannot scroll.
        const float limit = std::max(0.0f, rect->sizeDelta().y - kViewHeight);
        const Vec2 at = rect->anchoredPosition();
        rect->SetAnchoredPosition({at.x, std::clamp(at.y + data.delta.y * canvasScale, 0.0f, limit)});
    }

protected:
    void LateUpdate() override {
        const engine::RectTransform* rect = content.get();
        if (rect == nullptr) return;
        const float offset = rect->anchoredPosition().y;
        for (engine::Transform* row : rect->object().transform().children()) {
            // The row's position is taken as its middle. A row at -60 has its top at 0 and shows;
            // scrolled by 30, its top is at 30 and it disappears whole, as partly visible rows are
            // not kept.
            const float top = row->localPosition().y + offset + kRowHeight / 2.0f;
            const bool inside = top <= 0.0f && top - kRowHeight >= -kViewHeight;
            // Scaling to zero hides a row without touching its active state, which stays free for
            // other code.
            row->SetLocalScale(inside ? engine::Vec3{1.0f, 1.0f, 1.0f} : engine::Vec3{0.0f, 0.0f, 0.0f});
        }
    }
};

void BuildRow(engine::Object& root) {
    auto& rect = root.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({980.0f, kRowHeight});
    AchievementItem& item = root.AddComponent<AchievementItem>();
    engine::Object& back = Element(root, "Back", {0.0f, 0.0f}, {980.0f, kRowHeight});
    item.myBack = &Fill(back, kRowBack);
    item.Title = &Label(root, "Title", {-160.0f, 25.0f}, {620.0f, 56.0f}, 36);
    engine::Object& gaugeBack = Element(root, "GaugeBack", {-160.0f, -30.0f}, {620.0f, 26.0f});
    Fill(gaugeBack, {0.2f, 0.2f, 0.25f, 1.0f});
    engine::Object& gauge = Element(gaugeBack, "Gauge", {-310.0f, 0.0f}, {620.0f, 26.0f});
    gauge.GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
    // With the pivot on the left edge, -310 is where the 620 wide gauge begins, so it grows
    // rightwards.
    gauge.GetComponent<engine::RectTransform>()->SetAnchoredPosition({-310.0f, 0.0f});
    item.myGuage = &Fill(gauge, item.Empty);
    item.Percent =
        &Label(root, "Percent", {330.0f, 0.0f}, {280.0f, 80.0f}, 36, engine::TextAnchor::MiddleCenter);
    const engine::Ref<AchievementItem> self(item);
    engine::Text* caption = nullptr;
    engine::Button& button = TextButton(
        root, "ClaimButton", {330.0f, 0.0f}, {280.0f, 100.0f}, -1,
        [self] {
            if (AchievementItem* i = self.get()) i->GetPrize();
        },
        &caption);
    item.Prize = caption;
    item.ButtonBack = button.object().GetComponent<engine::Image>();
    item.myButton = &button.object();
    // The claim button covers the same spot as the percentage, so it starts hidden.
    button.object().SetActive(false);
}

}  // namespace

void BuildAchievementScreen(engine::Object& content, AchievementMenu& menu) {
    menu.RowTemplate = engine::Template{"AchievementRow", BuildRow};
    engine::Templates::Register(menu.RowTemplate);
    engine::Object& view = Element(content, "View", {0.0f, -100.0f}, {1000.0f, kViewHeight});
    Fill(view, {0.0f, 0.0f, 0.0f, 0.25f}, true);
    engine::Object& list = Element(view, "Contents", {0.0f, kViewHeight / 2.0f}, {1000.0f, kViewHeight});
    auto* rect = list.GetComponent<engine::RectTransform>();
    rect->SetAnchors(engine::AnchorPreset::Top);
    rect->SetPivot({0.5f, 1.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    menu.myContents = rect;
    menu.ListRoot = &list;
    view.AddComponent<DragScroll>().content = rect;
    // The platform's own achievements view, under the list.
    TextButton(content, "AchievementsViewButton", {0.0f, -840.0f}, {520.0f, 110.0f},
               kAchievementsViewButtonText, [] {
                   if (GameManager* gm = GameManager::one.get()) gm->ShowAchievementUI();
               });
    engine::Text& loading =
        WordsLabel(content, "LoadingIcon", {0.0f, 610.0f}, {600.0f, 60.0f}, 36, kLoadingWords);
    menu.LoadingIcon = &loading.object();
    loading.object().SetActive(false);
}

}  // namespace game
