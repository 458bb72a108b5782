#include "engine/ui/InputField.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/Time.h"

namespace engine {
namespace {

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx), so a three-byte Korean
// letter counts once.
std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

std::string InputField::Limited(std::string text) const {
    if (singleLine_) {
        for (char& c : text) {
            if (c == '\n' || c == '\r') c = ' ';
        }
    }
    // The cut falls just before the lead byte of the first character too many, so no character is
    // split. With limit 3, "añbc" is cut at byte 4 and leaves "añb". A limit of 0 means no limit.
    if (characterLimit_ > 0) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
                if (n == static_cast<std::size_t>(characterLimit_)) return text.substr(0, i);
                ++n;
            }
        }
    }
    return text;
}

void InputField::SetText(std::string text) {
    std::string limited = Limited(std::move(text));
    // Unchanged text stops here, so a listener that sets the same text again does not call itself
    // forever.
    if (limited == text_) return;
    text_ = std::move(limited);
    // Without this the next Update would read the keyboard's old text back over the new one.
    if (keyboard_) keyboard_->SetText(text_);
    Changed();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Setting the text again cuts it to the new limit and tells the listener only if something was
    // lost.
    SetText(text_);
}

void InputField::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) DeactivateInputField();
}

void InputField::ActivateInputField() {
    if (!interactable_ || !isActiveAndEnabled() || keyboard_) return;
    ScreenKeyboard::Options o;
    o.multiline = !singleLine_;
    o.secure = password_;
    o.characterLimit = characterLimit_;
    // The platform's entry field shows the same placeholder as the box.
    if (const auto* words = dynamic_cast<const Text*>(placeholder_.get())) o.placeholder = words->text();
    keyboard_ = ScreenKeyboard::Open(text_, o);
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!keyboard_) return;
    // The field gives up the keyboard before closing it, so a nested call returns at once and the
    // listener, called last, already finds the field unfocused and may activate it again.
    std::shared_ptr<ScreenKeyboard> k = std::move(keyboard_);
    keyboard_.reset();
    k->Close();
    Refresh();
    if (onEndEdit_) onEndEdit_(text_);
}

void InputField::OnPointerClick(const PointerEventData& /*data*/) {
    ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Refresh();
}

void InputField::Changed() {
    Refresh();
    if (onValueChanged_) onValueChanged_(text_);
}

void InputField::Update() {
    if (keyboard_) {
        std::string typed = Limited(keyboard_->text());
        if (typed != text_) {
            text_ = std::move(typed);
            Changed();
        }
        if (keyboard_->done()) {
            DeactivateInputField();
            return;
        }
    }
    Refresh();
}

void InputField::Refresh() {
    if (Text* t = textComponent_.get()) {
        std::string shown = password_ ? std::string(CodePoints(text_), '*') : text_;
        // The caret blinks twice a second in real time.
        if (keyboard_ && std::fmod(Time::unscaledTime(), 1.0) < 0.5) shown += "|";
        t->SetText(std::move(shown));
    }
    if (Graphic* p = placeholder_.get()) p->SetEnabled(text_.empty() && !keyboard_);
}

}  // namespace engine
