#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/DrawSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyboardField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"
#include "support/RecordingPainter.h"

using engine::KeyboardField;
using Item = testing_support::RecordingPainter::Item;
using ui_test::ImageElement;

namespace {

float Left(const Item& i) {
    return std::min(i.quad.p[0].x, i.quad.p[1].x);
}
float Right(const Item& i) {
    return std::max(i.quad.p[0].x, i.quad.p[1].x);
}
float Bottom(const Item& i) {
    return std::min(i.quad.p[0].y, i.quad.p[3].y);
}
float Top(const Item& i) {
    return std::max(i.quad.p[0].y, i.quad.p[3].y);
}

// A canvas with one input field (a real caller of the keyboard), drawn into a recording painter.
class KeyboardFieldTest : public ::testing::Test {
protected:
    ui_test::ScopedScreen screen{540, 960};
    testing_support::HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
    engine::EventSystem events{rt};
    testing_support::RecordingPainter painter;
    engine::DrawSystem draw{rt, painter};
    engine::Object& canvas = rt.CreateObject("canvas");
    engine::InputField* field = nullptr;

    void SetUp() override {
        engine::ScreenKeyboard::Reset();
        engine::ScreenKeyboard::SetHints([] {
            return engine::KeyboardHints{"Enter: OK", "Esc: Cancel", "Enter: New Line",
                                         engine::Font{engine::FontLanguage::Japanese, false}};
        });
        canvas.AddComponent<engine::Canvas>();
        engine::Image& box = ImageElement(rt, "box", canvas, {540, 300}, {800, 120});
        field = &box.object().AddComponent<engine::InputField>();
        auto& shown = rt.CreateObject("text", &box.object()).AddComponent<engine::Text>();
        auto& placeholder = rt.CreateObject("placeholder", &box.object()).AddComponent<engine::Text>();
        placeholder.SetText("E-mail");
        field->SetTextComponent(&shown);
        field->SetPlaceholder(&placeholder);
        driver.Step();
    }
    void TearDown() override {
        engine::ScreenKeyboard::Reset();
        engine::ScreenKeyboard::SetHints(nullptr);
    }

    void Focus() {
        driver.Tap({270, 150});  // the box's centre on the 540x960 screen
        ASSERT_TRUE(field->isFocused());
    }
    // Index of the first item the field draws (its frame), or -1.
    int FieldStart() const {
        for (std::size_t i = 0; i < painter.items.size(); ++i) {
            if (painter.items[i].kind == Item::Kind::Fill && painter.items[i].color == KeyboardField::kFrame)
                return static_cast<int>(i);
        }
        return -1;
    }
    // Steps to a frame with the caret shown (it blinks) and gives the caret.
    std::optional<Item> CaretFrame() {
        for (int i = 0; i < 60; ++i) {
            driver.Step();
            if (std::optional<Item> c = Caret()) return c;
        }
        return std::nullopt;
    }
    std::optional<Item> Caret() const {
        const int start = FieldStart();
        if (start < 0) return std::nullopt;
        for (std::size_t n = static_cast<std::size_t>(start); n < painter.items.size(); ++n) {
            const Item& i = painter.items[n];
            if (i.kind == Item::Kind::Fill && i.color == KeyboardField::kText) return i;
        }
        return std::nullopt;
    }
    // A text of the field (the game's own input box draws its text too, before the field).
    const Item* TextItem(const std::string& text) const {
        const int start = FieldStart();
        if (start < 0) return nullptr;
        for (std::size_t i = static_cast<std::size_t>(start); i < painter.items.size(); ++i) {
            const Item& item = painter.items[i];
            if (item.kind == Item::Kind::Text && item.name == text) return &item;
        }
        return nullptr;
    }
};

TEST_F(KeyboardFieldTest, TypedTextShowsAboveTheGameWithACaretAfterIt) {
    EXPECT_EQ(FieldStart(), -1) << "no keyboard, no field";
    Focus();
    driver.TypeText("Aria");
    std::optional<Item> caret = CaretFrame();
    ASSERT_TRUE(caret.has_value());
    const Item* typed = TextItem("Aria");
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->color, KeyboardField::kText);
    // The caret stands just after the last letter, as tall as the letters.
    EXPECT_NEAR(Left(*caret), Right(*typed), 4.0f);
    EXPECT_GE(Top(*caret), Top(*typed) - 2.0f);
    EXPECT_LE(Bottom(*caret), Bottom(*typed) + 2.0f);
    // Drawn after everything of the game, the field's box under the text.
    const int start = FieldStart();
    ASSERT_GE(start, 0);
    for (int i = 0; i < start; ++i)
        EXPECT_NE(painter.items[static_cast<std::size_t>(i)].color, KeyboardField::kPanel);
    EXPECT_LT(static_cast<std::size_t>(start), painter.items.size());
    EXPECT_GT(static_cast<std::size_t>(typed - painter.items.data()), static_cast<std::size_t>(start));

    // The caret blinks: within a second there is a frame without it.
    bool hidden = false;
    for (int i = 0; i < 50 && !hidden; ++i) {
        driver.Step();
        hidden = !Caret().has_value() && TextItem("Aria") != nullptr;
    }
    EXPECT_TRUE(hidden);

    // Backspace shows at once; Return ends the entry and the field goes.
    driver.TapKey(engine::Key::Backspace);
    EXPECT_NE(TextItem("Ari"), nullptr);
    driver.TapKey(engine::Key::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(FieldStart(), -1);
    EXPECT_EQ(TextItem("Ari"), nullptr);
}

TEST_F(KeyboardFieldTest, ThePlaceholderShowsWhileEmptyAndTheHintsAlways) {
    Focus();
    std::optional<Item> caret = CaretFrame();
    ASSERT_TRUE(caret.has_value());
    const Item* placeholder = TextItem("E-mail");
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->color, KeyboardField::kPlaceholder);
    // The caret waits at the start of the empty field, before the placeholder.
    EXPECT_LE(Left(*caret), Left(*placeholder) + 4.0f);
    const Item* confirm = TextItem("Enter: OK");
    const Item* cancel = TextItem("Esc: Cancel");
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_LT(Right(*confirm), Left(*cancel)) << "side by side, not on top of each other";
    EXPECT_LT(Top(*confirm), Bottom(*placeholder)) << "below the field";
    EXPECT_GE(confirm->pixelSize, 10);
    EXPECT_EQ(painter.Find("Enter: New Line"), nullptr);
    EXPECT_EQ(painter.Find(""), nullptr);  // no count without a limit

    driver.TypeText("a");
    driver.Step();
    EXPECT_EQ(TextItem("E-mail"), nullptr);
    EXPECT_NE(TextItem("a"), nullptr);
    EXPECT_NE(TextItem("Esc: Cancel"), nullptr);

    // Escape cancels: the field goes too.
    driver.TapKey(engine::Key::Escape);
    EXPECT_EQ(TextItem("a"), nullptr);
    EXPECT_EQ(TextItem("Esc: Cancel"), nullptr);
}

TEST_F(KeyboardFieldTest, APasswordShowsMasksAndTheLimitItsCount) {
    field->SetPassword(true);
    field->SetCharacterLimit(6);
    Focus();
    EXPECT_NE(TextItem("0/6"), nullptr);
    driver.TypeText("s3cr\xC3\xA9t!!");  // eight characters, one of two bytes; six are kept
    driver.Step();
    std::string six;
    for (int i = 0; i < 6; ++i)
        six += KeyboardField::kMask;
    EXPECT_NE(TextItem(six), nullptr);
    EXPECT_NE(TextItem("6/6"), nullptr);
    for (const Item& i : painter.items) {
        EXPECT_EQ(i.name.find("s3cr"), std::string::npos) << "a password never shows";
    }
    // The count sits right of the hints, inside the panel.
    const Item* count = TextItem("6/6");
    const Item* cancel = TextItem("Esc: Cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_GT(Left(*count), Right(*cancel));
    EXPECT_LE(Right(*count), 540.0f);
    driver.TapKey(engine::Key::Backspace);
    EXPECT_NE(TextItem("5/6"), nullptr);
}

// A keyboard opened by any caller, not only an input field, gets the field; a long text keeps
// its end (where the caret is) in the field.
TEST_F(KeyboardFieldTest, EveryKeyboardGetsTheFieldAndALongTextKeepsItsEnd) {
    auto keyboard = engine::ScreenKeyboard::Open("", "Name");
    driver.Step();
    EXPECT_NE(TextItem("Name"), nullptr);
    const std::string longText(80, 'x');
    driver.TypeText(longText + "END");
    driver.Step();
    const Item* shown = nullptr;
    for (const Item& i : painter.items) {
        if (i.kind == Item::Kind::Text && i.name.size() > 3 && i.name.ends_with("END")) shown = &i;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_LT(shown->name.size(), longText.size());
    EXPECT_GE(Left(*shown), 0.0f);
    EXPECT_LE(Right(*shown), 540.0f);
    keyboard->Close();
    driver.Step();
    EXPECT_EQ(FieldStart(), -1);

    // A dropped keyboard takes its field with it.
    keyboard = engine::ScreenKeyboard::Open("held", "");
    driver.Step();
    EXPECT_NE(TextItem("held"), nullptr);
    keyboard.reset();
    driver.Step();
    EXPECT_EQ(TextItem("held"), nullptr);
}

}  // namespace
