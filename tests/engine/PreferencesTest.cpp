/*
 * Writes preferences through one store and reads them through another on the same JSON file, so a
 * value can only arrive by way of the disk. The fixture gives each test its own temporary folder.
 * Further tests feed in malformed content and move the persistent folder under the shared store.
 * Log output is captured where a warning is, or is not, expected.
 */
#include "engine/Preferences.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "support/TempFolder.h"

namespace {

using engine::Files;
using engine::Preferences;

class PreferencesTest : public ::testing::Test {
protected:
    // The shared store uses this same file name inside the persistent folder, which lets the last
    // test find its file here.
    std::string File() const { return m_folder.File("Preferences.json"); }
    testsupport::TempFolder m_folder;
};

TEST_F(PreferencesTest, ValuesSurviveANewStore) {
    {
        Preferences prefs(File());
        prefs.SetInt("ServerId", 3);
        // The most negative int32 has no positive counterpart, so it catches a reader that parses
        // digits first and negates afterwards.
        prefs.SetInt("min", std::numeric_limits<int32_t>::min());
        prefs.SetFloat("volume", 0.1f);
        // A float without a fraction must stay a float: GetInt("whole", -1) below has to give -1,
        // not 2.
        prefs.SetFloat("whole", 2.0f);
        // JSON has no number literal for NaN or infinity, so these two need a form of their own in
        // the file.
        prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        prefs.SetFloat("down", -std::numeric_limits<float>::infinity());
        prefs.SetString("name", "\"q\"\\ \xE8\x8B\xB1\n");
        prefs.SetString("empty", "");
        prefs.SetString("gone", "x");
        prefs.DeleteKey("gone");
        prefs.SetString("kind", "text");
        prefs.SetInt("kind", 9);  // another kind replaces the value
        ASSERT_TRUE(prefs.Save().Ok());
    }
    Preferences back(File());
    EXPECT_EQ(back.GetInt("ServerId"), 3);
    EXPECT_EQ(back.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(back.GetFloat("volume"), 0.1f);
    EXPECT_EQ(back.GetFloat("whole"), 2.0f);
    // NaN compares unequal even to itself, so EXPECT_EQ could not pass here.
    EXPECT_TRUE(std::isnan(back.GetFloat("nan")));
    EXPECT_EQ(back.GetFloat("down"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(back.GetString("name"), "\"q\"\\ \xE8\x8B\xB1\n");
    EXPECT_TRUE(back.HasKey("empty"));
    EXPECT_FALSE(back.HasKey("gone"));
    EXPECT_EQ(back.GetInt("kind"), 9);

    // Reading a key as another kind, or a missing key, gives the default.
    EXPECT_EQ(back.GetInt("whole", -1), -1);
    EXPECT_EQ(back.GetString("ServerId", "none"), "none");
    EXPECT_EQ(back.GetFloat("ServerId", 0.5f), 0.5f);
    EXPECT_EQ(back.GetInt("nothing", 42), 42);

    // Nothing is kept that was not saved.
    back.SetInt("unsaved", 1);
    back.DeleteKey("ServerId");
    // Opened while the other store still holds unsaved changes, so it sees just what the last Save
    // wrote.
    Preferences again(File());
    EXPECT_FALSE(again.HasKey("unsaved"));
    EXPECT_EQ(again.GetInt("ServerId"), 3);
    again.DeleteAll();
    ASSERT_TRUE(again.Save().Ok());
    EXPECT_FALSE(Preferences(File()).HasKey("ServerId"));
}

TEST_F(PreferencesTest, BrokenFileStartsEmptyAndIsLeftAloneUntilSaved) {
    struct Case {
        std::string content;
        // True when the whole content is rejected. The third case is a valid object, so its bad
        // entries are dropped without this warning: 99999999999 exceeds the int32 maximum of
        // 2147483647.
        bool warned;
    };
    // Entries of the wrong kind or out of range are skipped one by one.
    for (const Case& c :
         {Case{"{not json", true}, Case{"[1,2]", true}, Case{"{\"int\":{\"a\":\"text\",\"b\":99999999999}}", false}}) {
        const std::string& content = c.content;
        SCOPED_TRACE(content);
        ASSERT_TRUE(Files::WriteText(File(), content));
        base::SetLogEcho(false);
        base::LogCapture capture;
        Preferences prefs(File());
        base::SetLogEcho(true);
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("b"));
        // Loading must not rewrite the file, or a user's damaged but repairable settings would be
        // lost.
        EXPECT_EQ(*Files::ReadText(File()), content);
        EXPECT_EQ(capture.Contains("Preferences not loaded"), c.warned);
    }
}

TEST_F(PreferencesTest, SharedStoreFollowsThePersistentFolder) {
    testsupport::TempFolder other;
    engine::Paths::SetPersistentDataPath(m_folder.Path());
    Preferences& shared = Preferences::Shared();
    shared.SetInt("AutoQuality", 1);
    ASSERT_TRUE(shared.Save().Ok());
    EXPECT_TRUE(Files::IsFile(File()));

    engine::Paths::SetPersistentDataPath(other.Path());
    EXPECT_FALSE(Preferences::Shared().HasKey("AutoQuality"));
    EXPECT_EQ(&Preferences::Shared(), &shared) << "a reference kept across the change stays valid";
    EXPECT_EQ(shared.FilePath(), other.File("Preferences.json"));
    // Going back reads the first folder's file again, so the value 1 saved there returns.
    engine::Paths::SetPersistentDataPath(m_folder.Path());
    EXPECT_EQ(Preferences::Shared().GetInt("AutoQuality"), 1);

    engine::Paths::SetPersistentDataPath("");
    EXPECT_FALSE(Preferences::Shared().Save().Ok());
}

}  // namespace
