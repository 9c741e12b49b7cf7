// The preference file: values survive a restart, a damaged file costs nothing but its values.
#include "platform/store/preference_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/store/test_folders.h"

namespace engine::store {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;

// Binary mode keeps the damaged bytes exactly as given, and the temporary stream closes the file
// before the function returns.
void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(PreferenceStore, ValuesSurviveARestart) {
    TempFolder home;
    const auto folder = home.path() / "config" / "oddboards";  // made by the first change
    {
        // The inner scope ends this store before the next one is made, so the values read below
        // can come only from the file.
        PreferenceStore prefs(folder);
        EXPECT_FALSE(prefs.hasKey("LastUserName"));
        prefs.setString("LastUserName", "小明");
        prefs.setInt("Volume", 7);
        prefs.setFloat("Sensitivity", 0.25f);
        prefs.setString("Gone", "x");
        prefs.deleteKey("Gone");
    }
    PreferenceStore again(folder);
    EXPECT_EQ(again.getString("LastUserName"), "小明");
    EXPECT_EQ(again.getInt("Volume"), 7);
    // An exact comparison works because 0.25 has an exact binary form and is not rounded on the
    // way through the file.
    EXPECT_EQ(again.getFloat("Sensitivity"), 0.25f);
    EXPECT_FALSE(again.hasKey("Gone"));
    EXPECT_EQ(again.getString("Gone", "none"), "none");
    // Each value keeps its type: asking for another type gives the fallback.
    EXPECT_EQ(again.getInt("LastUserName", -1), -1);
    EXPECT_EQ(again.getString("Volume", "?"), "?");
    // The one conversion allowed here: a stored whole number can be read as a float, so 7 gives
    // 7.0 and not the fallback.
    EXPECT_EQ(again.getFloat("Volume"), 7.0f);
    // The atomic write leaves only the file itself behind.
    EXPECT_EQ(home.files(), std::vector<std::string>{"config/oddboards/preferences.json"});
}

TEST(PreferenceStore, ACorruptFileIsLoggedAndReadAsEmpty) {
    Log::setQuiet(true);
    // The damage takes several forms: an empty file, text cut off inside a value, and an array and
    // a bare number, which are valid JSON but hold no keys.
    const char* damaged[] = {"", "{\"LastUserName\":\"a", "[\"LastUserName\"]", "\xff\xfe", "7"};
    for (const char* text : damaged) {
        TempFolder folder;
        writeFile(folder.path() / "preferences.json", text);
        Log::clear();
        PreferenceStore prefs(folder.path());
        EXPECT_FALSE(prefs.hasKey("LastUserName")) << text;
        // Counted before anything is written, so the single line comes from reading the file.
        ASSERT_EQ(Log::lines().size(), 1u) << text;
        EXPECT_TRUE(Log::contains("[store]")) << text;
        EXPECT_TRUE(Log::contains("corrupt")) << text;

        prefs.setInt("Volume", 3);
        // A second store reads the file again, showing that the first change replaced the damaged
        // content with a readable file.
        EXPECT_EQ(PreferenceStore(folder.path()).getInt("Volume"), 3) << text;
    }
}

TEST(PreferenceStore, AFailedWriteIsLoggedAndKeepsTheValueForThisRun) {
    Log::setQuiet(true);
    TempFolder home;
    // A plain file in the middle of the path makes creating the folder fail even for a user whom
    // permissions would not stop.
    writeFile(home.path() / "blocker", "a file where a folder should be");
    PreferenceStore prefs(home.path() / "blocker" / "oddboards");
    // Clears whatever the constructor logged, so the message below must come from the failed
    // write.
    Log::clear();
    prefs.setString("LastUserName", "a");
    EXPECT_TRUE(Log::contains("[store] cannot write"));
    EXPECT_EQ(prefs.getString("LastUserName"), "a");
}

TEST(PreferenceStore, DefaultFolderFollowsTheConfigurationConvention) {
    // Unset and empty are separate inputs: nullopt removes the variable, while "" leaves it set
    // with no text.
    struct Case {
        std::optional<std::string> xdgConfigHome;
        std::string expected;
    };
    // Only an absolute path is used. A relative, empty or unset value falls back to .config under
    // HOME, so "relative/conf" does not appear in the result at all.
    const Case cases[] = {
        {"/srv/conf", "/srv/conf/oddboards"},
        {"relative/conf", "/home/player/.config/oddboards"},
        {"", "/home/player/.config/oddboards"},
        {std::nullopt, "/home/player/.config/oddboards"},
    };
    // Fixes HOME for all rows, so the expected paths do not depend on who runs the test.
    ScopedEnv home("HOME", "/home/player");
    for (const auto& c : cases) {
        // Lives for one round, so each row starts from the original setting and not from the
        // previous row's.
        ScopedEnv config("XDG_CONFIG_HOME", c.xdgConfigHome);
        EXPECT_EQ(PreferenceStore::defaultFolder(), c.expected)
            << c.xdgConfigHome.value_or("unset");
    }
}

}  // namespace
}  // namespace engine::store
