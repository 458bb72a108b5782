/*
 * Checks how a profile picks its folder, when it creates it and which file names it accepts. A
 * folder given on the command line comes first, then an absolute XDG_DATA_HOME, then a path under
 * HOME. Naming a profile leaves the disk alone; asking for a file or calling Ensure creates the
 * folder. The environment is shared by the whole process, so the variables are replaced for a
 * scope and put back.
 */
#include "services/Profile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <optional>

#include "engine/Log.h"
#include "support/TempFolder.h"

namespace services {
namespace {

// Sets or clears an environment variable for one scope and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string at once, because the pointer from getenv may not survive the change
        // below.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ProfileTest, FolderFromArgs) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> folder;
    };
    // A flag with nothing after it, or with an empty value, names no folder. In the last case
    // "--set" does not swallow the argument behind it, so the profile is still found.
    const Case cases[] = {
        {{"guildhall"}, std::nullopt},
        {{"guildhall", "--profile", "/tmp/a"}, "/tmp/a"},
        {{"guildhall", "--profile=/tmp/b"}, "/tmp/b"},
        {{"guildhall", "--profile", "/tmp/a", "--profile", "/tmp/c"}, "/tmp/c"},  // the last one wins
        {{"guildhall", "--profile"}, std::nullopt},                               // no folder after it
        {{"guildhall", "--profile="}, std::nullopt},
        {{"guildhall", "--set", "--profile=/x"}, "/x"},
    };
    for (const Case& c : cases) {
        auto got = Profile::FolderFromArgs(c.args);
        if (c.folder) {
            ASSERT_TRUE(got.has_value()) << *c.folder;
            EXPECT_EQ(got->string(), *c.folder);
        } else {
            EXPECT_FALSE(got.has_value()) << (got ? got->string() : "");
        }
    }
}

TEST(ProfileTest, DefaultFolderFollowsTheDataHome) {
    // Fixed for the whole test, so that the fallback path is known on every machine.
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(Profile::DefaultFolder(), std::filesystem::path("/data/home/guildhall"));
        EXPECT_EQ(Profile::FromArgs({"guildhall"}).Folder(), std::filesystem::path("/data/home/guildhall"));
        // An explicit folder is used as given, without the "guildhall" that is added below a data
        // home.
        EXPECT_EQ(Profile::FromArgs({"guildhall", "--profile", "/p"}).Folder(), std::filesystem::path("/p"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(Profile::DefaultFolder(), std::filesystem::path("/home/player/.local/share/guildhall"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/path");  // not absolute: ignored
        EXPECT_EQ(Profile::DefaultFolder(), std::filesystem::path("/home/player/.local/share/guildhall"));
    }
}

TEST(ProfileTest, FolderIsCreatedOnDemandOnly) {
    TempFolder root;
    // Several missing levels, so the parents have to be created as well.
    Profile profile(root / "a" / "b" / "profile");
    EXPECT_FALSE(std::filesystem::exists(profile.Folder()));  // naming it touches nothing

    const auto file = profile.File("save.db");
    EXPECT_EQ(file, profile.Folder() / "save.db");
    EXPECT_TRUE(std::filesystem::is_directory(profile.Folder()));
    // An existing folder counts as success.
    EXPECT_TRUE(profile.Ensure());
}

TEST(ProfileTest, OnlyPlainFileNamesAreHandedOut) {
    TempFolder root;
    Profile profile(root.Path());
    // Refusal is an empty path, not an exception, so callers have to test for it before opening
    // anything.
    for (const char* name : {"../outside", "sub/file", "/etc/passwd", "..", ".", ""}) {
        EXPECT_TRUE(profile.File(name).empty()) << name;
    }
}

TEST(ProfileTest, UncreatableFolderIsLogged) {
    TempFolder root;
    // A plain file where a parent folder is needed makes creation fail for every user, while a
    // permission bit would not stop root.
    std::ofstream(root / "plain-file") << "x";
    Profile profile(root / "plain-file" / "profile");
    engine::Log::Clear();
    EXPECT_FALSE(profile.Ensure());
    EXPECT_TRUE(engine::Log::Contains("cannot be created"));
}

}  // namespace
}  // namespace services
