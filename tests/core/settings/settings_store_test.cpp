// Where the settings live, and the store that reads them at start and writes
// them at each change.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "core/settings/settings_path.h"
#include "core/settings/settings_store.h"
#include "support/temp_dir.h"

namespace korvanel::testing {
namespace {

std::map<std::string, std::string> g_env;  // what the fake getenv answers, per test
// Answers nullptr for an unset name, as getenv does. The pointer leads into g_env, so it holds
// only until that entry changes.
const char* FakeGetenv(const char* name) {
    auto it = g_env.find(name);
    return it == g_env.end() ? nullptr : it->second.c_str();
}

TEST(SettingsPath, FollowsTheXdgRules) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* path;
    };
    // An empty or relative XDG_CONFIG_HOME counts as unset and HOME is used instead; with neither
    // there is no path at all.
    const Case cases[] = {
        {{{"XDG_CONFIG_HOME", "/x/conf"}, {"HOME", "/home/u"}}, "/x/conf/korvanel/settings"},
        {{{"HOME", "/home/u"}}, "/home/u/.config/korvanel/settings"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.config/korvanel/settings"},
        {{{"XDG_CONFIG_HOME", "conf"}, {"HOME", "/home/u"}}, "/home/u/.config/korvanel/settings"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        g_env = c.env;
        EXPECT_EQ(SettingsFilePath(FakeGetenv), c.path);
    }
    g_env.clear();
}

TEST(SettingsStore, DefaultsWithoutAFile) {
    TempDir dir;
    SettingsStore store(dir / "korvanel/settings");
    FileError err;
    EXPECT_TRUE(store.Load(err));
    EXPECT_FALSE(store.RecalculateAsYouType());
    EXPECT_TRUE(store.Legend());
    EXPECT_FALSE(std::filesystem::exists(dir / "korvanel"));  // reading makes nothing
}

TEST(SettingsStore, AChangeIsWrittenWithTheFoldersAndKeepsUnknownKeys) {
    TempDir dir;
    const std::string path = dir / "a/b/korvanel/settings";
    // Only a exists beforehand, so b and korvanel have to be made by the store, and those two are
    // the ones checked for owner-only access.
    std::filesystem::create_directories(dir / "a");
    FileError err;
    {
        SettingsStore store(path);
        // A change can be saved without a Load before it, also when there is no file yet.
        ASSERT_TRUE(store.SetLegend(false, err)) << err.UserText();
    }
    struct stat st{};
    ASSERT_EQ(::stat((dir / "a/b/korvanel").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((dir / "a/b").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Replaces the file with one holding a key the store does not know, which must outlive both
    // changes below.
    WriteBytes(path, "newer=abc\nlegend=0\n");
    SettingsStore store(path);
    ASSERT_TRUE(store.Load(err));
    EXPECT_FALSE(store.Legend());
    ASSERT_TRUE(store.SetRecalculateAsYouType(true, err));
    ASSERT_TRUE(store.SetLegend(true, err));
    // A key already in the file keeps its place and gets the new value, so legend stays second
    // although it was set last; a key not yet there is added at the end.
    EXPECT_EQ(ReadBytes(path), "newer=abc\nlegend=1\nrecalculate_as_you_type=1\n");
}

TEST(SettingsStore, ABrokenFileIsReportedAndLeavesTheDefaults) {
    TempDir dir;
    const std::string path = dir / "settings";
    WriteBytes(path, "recalculate_as_you_type=1\nlegend=maybe\n");
    SettingsStore store(path);
    FileError err;
    EXPECT_FALSE(store.Load(err));
    EXPECT_EQ(err.UserText(), "Invalid input (" + path + ", line 2): legend must be 0 or 1");
    EXPECT_FALSE(store.RecalculateAsYouType());
    EXPECT_TRUE(store.Legend());
    // A folder in the file's place cannot be read either.
    SettingsStore folder(dir.path().string());
    EXPECT_FALSE(folder.Load(err));
    EXPECT_EQ(err.message, kAccessDenied);
}

// An empty path is no error: loading and setting both succeed, and the value is kept in memory
// only.
TEST(SettingsStore, WithoutAPlaceTheSettingsLastTheRun) {
    SettingsStore store("");
    FileError err;
    EXPECT_TRUE(store.Load(err));
    EXPECT_TRUE(store.SetRecalculateAsYouType(true, err));
    EXPECT_TRUE(store.RecalculateAsYouType());
}

}  // namespace
}  // namespace korvanel::testing
