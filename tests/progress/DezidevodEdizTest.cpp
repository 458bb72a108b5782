/*
 * Runs a panel component through a scramble and restore round trip on text fields built under a
 * headless driver, then repeats the same two calls on a component whose fields were not assigned.
 * Order matters: Decrypt restores what the earlier Encrypt left behind, and it depends on the key
 * field's text at the moment of the call.
 */
#include "progress/DezidevodEdiz.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/TextUtil.h"
#include "progress/g1.h"
#include "support/HeadlessDriver.h"

using engine::InputField;
using game::Vavevuroz::DezidevodEdiz;

namespace {

TEST(DezidevodEdiz, ScramblesAndRestoresOnThePanel) {
    testing_support::HeadlessDriver driver;
    engine::Object& panel = driver.runtime().CreateObject("Panel");
    auto field = [&](const char* name) {
        InputField& f = driver.runtime().CreateObject(name, &panel).AddComponent<InputField>();
        f.SetSingleLine(false);
        return &f;
    };
    DezidevodEdiz& dev = panel.AddComponent<DezidevodEdiz>();
    dev.Source = field("Source");
    dev.SourceEncrypted = field("SourceEncrypted");
    dev.Key = field("Key");
    dev.KeyEncrypted = field("KeyEncrypted");
    dev.FinalEncrypted = field("FinalEncrypted");
    dev.FinalDecrypted = field("FinalDecrypted");
    dev.Source->SetText("길드 1000");
    dev.Key->SetText("2026-01-05 12:00:00");

    dev.Encrypt();
    // The scrambled text has a fixed length of trimSize, counted in UTF-16 units rather than
    // bytes.
    EXPECT_EQ(engine::text::Utf16Length(dev.FinalEncrypted->text()),
              static_cast<std::size_t>(game::Vavevuroz::g1::trimSize));
    EXPECT_NE(dev.FinalEncrypted->text(), dev.Source->text());
    dev.Decrypt();
    EXPECT_EQ(dev.FinalDecrypted->text(), "길드 1000");
    EXPECT_EQ(dev.SourceEncrypted->text(), "");
    EXPECT_EQ(dev.KeyEncrypted->text(), "");

    // Restoring under another key of another length gives the empty text.
    dev.Key->SetText("other key");
    dev.Decrypt();
    EXPECT_EQ(dev.FinalDecrypted->text(), "");
}

TEST(DezidevodEdiz, MissingFieldsAreLoggedNotFollowed) {
    testing_support::HeadlessDriver driver;
    DezidevodEdiz& dev = driver.runtime().CreateObject("Panel").AddComponent<DezidevodEdiz>();
    dev.Encrypt();
    dev.Decrypt();
    // Encrypt and Decrypt log two messages between them, and neither may dereference a field that
    // was not set.
    EXPECT_EQ(engine::Log::Count("a text field is not set"), 2u);
}

}  // namespace
