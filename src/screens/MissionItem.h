#pragma once

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"

namespace game {

class MissionMenu;
class StageData;

// One row of the campaign or special-mission screen. A campaign row shows one stage of its area,
// stepped with its two buttons or by dragging the row sideways.
class MissionItem : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
public:
    int Index = 0;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Description;
    engine::Ref<engine::Image> myIcon;
    engine::Ref<engine::Image> Highlight;
    engine::Ref<engine::Image> HighlightEdge;
    engine::Ref<engine::Image> ButtonPrev;
    engine::Ref<engine::Image> ButtonNext;
    engine::Color HighlightColor{1.0f, 0.85f, 0.45f, 0.55f};
    engine::Color NormalColor{0.1f, 0.1f, 0.15f, 0.7f};
    bool isEventMenu = false;
    bool isWeekEvent = false;
    int playLevel = 0;
    // The row's SpecialMissionType; 0 on campaign rows.
    int Special = 0;
    // Monday 0 ... Sunday 6.
    int currentDay = 0;
    float ScreenRateX = 1.0f;
    bool isDragging = false;
    bool isDraggingReal = false;
    engine::Vec2 FirstPosition{};
    float recentX = 0.0f;
    int startLevel = 0;
    int recentLevel = 0;

    // Fills the row; Level is the stage a campaign row shows (special rows ignore it).
    void SetItem(int Level);
    // The row's own button: chooses this row.
    void Tab();
    void PrevButton();
    void NextButton();

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    // Weekday of the device's local date, Monday 0 ... Sunday 6.
    static int Weekday();

protected:
    void Awake() override;
    void Update() override;

private:
    bool isSpecialRow() const { return isEventMenu || isWeekEvent; }
    // The area's stage table, or null.
    StageData* AreaTable() const;
    int LastStage() const;
    int Limit() const;
    // A level reached by a step or a drag: kept, saved and chosen.
    void ApplyLevel();
    void FinishSpecialFill();
};

}  // namespace game
