#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A horizontal slider from 0 (left) to 1 (right). A press on it or a drag sets the value from the
// pointer's place across the slider's rectangle. The fill's right anchor and the handle's anchors
// follow the value. Listeners hear every change of the value, from the pointer or from SetValue.
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    void AddListener(std::function<void(float)> listener);
    void RemoveAllListeners() { listeners_.clear(); }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    void SetFillRect(RectTransform* r);
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    void SetFromPointer(Vec2 screen);
    void UpdateVisuals();

    float value_ = 0.0f;
    bool interactable_ = true;
    std::vector<std::function<void(float)>> listeners_;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};

}  // namespace engine
