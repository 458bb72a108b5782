#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/ScreenKeyboard.h"
#include "engine/ui/Text.h"

namespace engine {

// A text entry box. A click focuses it and opens the on-screen keyboard with its text; typing shows
// in its text element (masked for a password, with a caret while focused), the placeholder shows
// while it is empty and not focused. Return (single line), Escape, a press elsewhere or
// Deactivate end the editing and tell the end-edit listener.
class InputField : public Component, public IPointerClickHandler, public IDeselectHandler {
public:
    const std::string& text() const { return text_; }
    // Cut to the character limit (and to one line for a single-line field); tells the change.
    void SetText(std::string text);
    int characterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    bool singleLine() const { return singleLine_; }
    void SetSingleLine(bool on) { singleLine_ = on; }
    bool password() const { return password_; }
    void SetPassword(bool on) { password_ = on; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);

    void SetTextComponent(Text* t) { textComponent_ = t; }
    Text* textComponent() const { return textComponent_.get(); }
    void SetPlaceholder(Graphic* g) { placeholder_ = g; }
    Graphic* placeholder() const { return placeholder_.get(); }

    void OnValueChanged(std::function<void(const std::string&)> fn) { onValueChanged_ = std::move(fn); }
    void OnEndEdit(std::function<void(const std::string&)> fn) { onEndEdit_ = std::move(fn); }

    bool isFocused() const { return keyboard_ != nullptr; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData& data) override;
    void OnDeselect() override { DeactivateInputField(); }

protected:
    void OnEnable() override { Refresh(); }
    void OnDisable() override;
    void Update() override;

private:
    std::string Limited(std::string text) const;
    void Refresh();
    void Changed();

    std::string text_;
    int characterLimit_ = 0;
    bool singleLine_ = true;
    bool password_ = false;
    bool interactable_ = true;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    std::function<void(const std::string&)> onValueChanged_;
    std::function<void(const std::string&)> onEndEdit_;
    std::shared_ptr<ScreenKeyboard> keyboard_;
};

}  // namespace engine
