#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Font.h"

namespace engine {

struct KeyboardOptions {
    std::string placeholder;
    bool multiline = false;
    bool secure = false;     // a password: shown masked
    int characterLimit = 0;  // characters (code points); 0 for no limit
};

// How the entry field tells the player to finish, in the game's language.
struct KeyboardHints {
    std::string confirm;  // Return finishes a single-line entry
    std::string cancel;   // Escape
    std::string newLine;  // Return in a multi-line entry
    Font font{FontLanguage::English, false};
};

// The on-screen keyboard. On the desktop it is the keyboard's text entry: while one is open, typed
// text goes into it, Backspace removes the last character, Return finishes a single-line entry
// (adds a line break to a multi-line one) and Escape cancels, keeping what was typed. While it
// is open the platform draws its entry field above the game (KeyboardField). The back key
// still reaches the game in that frame. Opening a keyboard while another is open takes the focus
// from the older one. The input system applies the frame's typing before the components' Update.
class ScreenKeyboard {
public:
    enum class Status { Visible, Done, Canceled, LostFocus };
    using Options = KeyboardOptions;

    static std::shared_ptr<ScreenKeyboard> Open(std::string text, Options options = {});
    static std::shared_ptr<ScreenKeyboard> Open(std::string text, std::string placeholder);
    // The open keyboard, or null.
    static ScreenKeyboard* Active();
    static bool visible() { return Active() != nullptr; }
    // Applies this frame's typing (engine::Input) to the open keyboard.
    static void Update();
    // Closes the open keyboard without a result (a test starting afresh).
    static void Reset();
    // Where the entry field gets its hints, asked each time it is drawn so that they follow the
    // language; null leaves the field without hints.
    static void SetHints(std::function<KeyboardHints()> source);
    static KeyboardHints Hints();

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    const Options& options() const { return options_; }
    Status status() const { return status_; }
    // Editing is over: finished, canceled or lost to another keyboard.
    bool done() const { return status_ != Status::Visible; }
    bool canceled() const { return status_ == Status::Canceled; }
    bool active() const { return status_ == Status::Visible; }
    // Ends editing as if finished.
    void Close();

    ScreenKeyboard(std::string text, Options options);

private:
    void Apply();

    std::string text_;
    Options options_;
    Status status_ = Status::Visible;
};

}  // namespace engine
