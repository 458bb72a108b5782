#include "engine/ui/ScreenKeyboard.h"

#include <cstddef>
#include <utility>

#include "engine/Input.h"

namespace engine {
namespace {

// Weak, so a caller that drops its handle ends the entry: lock() then fails and Active returns
// null.
std::weak_ptr<ScreenKeyboard>& Current() {
    static std::weak_ptr<ScreenKeyboard> current;
    return current;
}

std::function<KeyboardHints()>& HintSource() {
    static std::function<KeyboardHints()> source;
    return source;
}

// In UTF-8 a continuation byte has the form 10xxxxxx; a byte of another form starts a code point.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        if (!IsContinuation(c)) ++n;
    }
    return n;
}

// Pops trailing bytes up to and including the lead byte, so the two bytes C3 A9 go in one call.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if (!IsContinuation(c)) return;
    }
}

// The first `limit` code points of `s`.
std::string CutTo(const std::string& s, std::size_t limit) {
    // Cuts only before a lead byte: with limit 1, the bytes C3 A9 61 are cut at 61, where n is 1,
    // and two bytes stay.
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            if (n == limit) return s.substr(0, i);
            ++n;
        }
    }
    return s;
}

}  // namespace

ScreenKeyboard::ScreenKeyboard(std::string text, Options options)
    : text_(std::move(text)), options_(std::move(options)) {
    if (options_.characterLimit > 0) text_ = CutTo(text_, static_cast<std::size_t>(options_.characterLimit));
}

std::shared_ptr<ScreenKeyboard> ScreenKeyboard::Open(std::string text, Options options) {
    // The older entry must be marked before Current() is overwritten, as Active finds it only
    // through that pointer.
    if (ScreenKeyboard* old = Active()) old->status_ = Status::LostFocus;
    auto keyboard = std::make_shared<ScreenKeyboard>(std::move(text), std::move(options));
    Current() = keyboard;
    return keyboard;
}

std::shared_ptr<ScreenKeyboard> ScreenKeyboard::Open(std::string text, std::string placeholder) {
    Options o;
    o.placeholder = std::move(placeholder);
    return Open(std::move(text), std::move(o));
}

ScreenKeyboard* ScreenKeyboard::Active() {
    std::shared_ptr<ScreenKeyboard> k = Current().lock();
    if (!k || !k->active()) return nullptr;
    return k.get();  // the caller's handle keeps it alive
}

void ScreenKeyboard::Update() {
    if (ScreenKeyboard* k = Active()) k->Apply();
}

void ScreenKeyboard::Reset() {
    if (ScreenKeyboard* k = Active()) k->status_ = Status::LostFocus;
    Current().reset();
}

void ScreenKeyboard::SetHints(std::function<KeyboardHints()> source) {
    HintSource() = std::move(source);
}

KeyboardHints ScreenKeyboard::Hints() {
    return HintSource() ? HintSource()() : KeyboardHints{};
}

void ScreenKeyboard::SetText(std::string text) {
    text_ = options_.characterLimit > 0 ? CutTo(text, static_cast<std::size_t>(options_.characterLimit))
                                        : std::move(text);
}

void ScreenKeyboard::Close() {
    if (status_ == Status::Visible) status_ = Status::Done;
}

void ScreenKeyboard::Apply() {
    if (Input::GetKeyDown(Key::Backspace)) PopCodePoint(text_);
    for (unsigned char c : Input::textTyped()) {
        if (c < 0x20 || c == 0x7F) continue;  // control characters come as keys
        // The limit is tested at lead bytes only, so the remaining bytes of an accepted character
        // still get in. Leaving the loop, rather than skipping one byte, keeps a refused
        // character's continuation bytes out.
        if (options_.characterLimit > 0 && !IsContinuation(c) &&
            CodePoints(text_) >= static_cast<std::size_t>(options_.characterLimit)) {
            break;
        }
        text_.push_back(static_cast<char>(c));
    }
    if (Input::GetKeyDown(Key::Return)) {
        if (options_.multiline) {
            if (options_.characterLimit <= 0 ||
                CodePoints(text_) < static_cast<std::size_t>(options_.characterLimit)) {
                text_.push_back('\n');
            }
        } else {
            status_ = Status::Done;
        }
    }
    // Tested last, so Escape wins when Return is pressed in the same frame.
    if (Input::GetKeyDown(Key::Escape)) status_ = Status::Canceled;
}

}  // namespace engine
