/*
 * Checks which addresses are handed to an outside opener program and which are refused with a log
 * entry. The tests swap the opener for a shell script that records the address it receives. They
 * poll its file, since the script may still be writing after OpenUrl has returned. The log is
 * shared by the whole process, so it is cleared just before a call whose entries are checked.
 */
#include "services/DesktopLinks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/Log.h"
#include "support/TempFolder.h"

namespace services {
namespace {

// An opener that writes the address it was given to a file. The address reaches the script as
// its first argument, never as part of the script.
std::vector<std::string> RecordingOpener(const std::filesystem::path& out) {
    // After sh -c the word behind the script becomes $0, so opener fills that place and the
    // appended address arrives as $1.
    return {"sh", "-c", "printf '%s' \"$1\" > '" + out.string() + "'", "opener"};
}

std::string WaitForFile(const std::filesystem::path& file) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The shell creates the file before printf fills it, so an empty read means not yet.
        if (!text.empty()) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {};
}

TEST(DesktopLinksTest, OtherSchemesAndControlCharactersAreRefusedAndLogged) {
    TempFolder folder;
    DesktopLinks links(RecordingOpener(folder / "opened"));
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org/", "mailto:a@b.c",
                            "--help", "https://example.org/\nrm -rf", "https://example.org/\x1b[2J", ""}) {
        engine::Log::Clear();
        EXPECT_FALSE(links.OpenUrl(url)) << url;
        EXPECT_TRUE(engine::Log::Contains("link refused")) << url;
    }
    // A wrongly started opener would need a moment to create its file, so the absence check waits
    // first.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(std::filesystem::exists(folder / "opened"));
}

TEST(DesktopLinksTest, TheAddressIsOneArgumentAndNeverRunAsACommand) {
    TempFolder folder;
    const auto out = folder / "opened";
    DesktopLinks links(RecordingOpener(out));
    // Read by a shell, the semicolon would start a touch command, with ${IFS} standing in for a
    // blank, and the pwned file would appear.
    const std::string url =
        "https://example.org/a;touch${IFS}" + (folder / "pwned").string() + "?q=$(touch%20x)&r='quoted'|b";
    ASSERT_TRUE(links.OpenUrl(url));
    EXPECT_EQ(WaitForFile(out), url);
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
}

TEST(DesktopLinksTest, MissingOpenerIsLoggedNotThrown) {
    DesktopLinks links({"guildhall-no-such-opener-program"});
    engine::Log::Clear();
    EXPECT_FALSE(links.OpenUrl("https://example.org/"));
    EXPECT_TRUE(engine::Log::Contains("cannot start"));
}

TEST(DesktopLinksTest, QuitIsRequestedOnce) {
    DesktopLinks links;
    EXPECT_FALSE(links.QuitRequested());
    engine::Log::Clear();
    links.Quit();
    links.Quit();
    EXPECT_TRUE(links.QuitRequested());
    EXPECT_EQ(engine::Log::Count("quit requested"), 1u);
}

}  // namespace
}  // namespace services
