// Texts by key: loading, the two loads per start, formatting, and the small seeded generator.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "config/Config.h"
#include "config/DescText.h"
#include "core/SaveManager.h"
#include "core/UILocalize.h"

namespace {

using Corvane::LoadStat;
using Corvane::UILocalize;

class Localize : public CoreTest {
protected:
    // The resource manager is added first, so it is in place before the first load asks for a
    // file.
    Localize() {
        Add<ResManager>();
        loc = Add<UILocalize>();
    }
    // Writes the packed text file for one language into the package folder. It must run before the
    // load that should find it, and a second call for the same language replaces the file.
    void Texts(const std::string& language, const std::string& json) {
        WriteFile(package.File("localize_" + language + ".json"), Packed(json));
    }
    // True means that loading has ended, not that it worked: a failed load leaves the Loading
    // state too. Callers therefore check loc->load afterwards.
    bool Finished() {
        return RunUntil([&] { return loc->load != LoadStat::Loading; });
    }
    UILocalize* loc = nullptr;
};

TEST_F(Localize, KeysShowAsThemselvesUntilTheTextsLoad) {
    EXPECT_EQ(UILocalize::Get("Hello"), "Hello");
    EXPECT_EQ(UILocalize::Get(""), "");
    Texts("en", R"({"content": [{"key": "Hello", "value": "Hello {0}, you have {1}"},
                                {"key": "Plain", "value": "first"},
                                {"key": "Plain", "value": "second"},
                                {"key": "Gold", "value": "{0} gold"}]})");
    base::LogCapture log;
    loc->SetLanguage(LanguageType::en);
    EXPECT_TRUE(log.Contains("<color=yellow>SetLanguage : en</color>"));
    ASSERT_TRUE(Finished());
    EXPECT_EQ(loc->load, LoadStat::LoadFinish);
    EXPECT_TRUE(log.Contains("localize finish"));
    EXPECT_EQ(UILocalize::Get("Plain"), "second") << "a later entry of a key wins";
    EXPECT_EQ(UILocalize::Get(""), "");
    EXPECT_EQ(UILocalize::Get("Missing"), "Missing");
    // The part before the first bar is the key, and the following parts fill the placeholders in
    // order: Ann goes to {0} and 5 to {1}.
    EXPECT_EQ(UILocalize::Get("Hello|Ann|5"), "Hello Ann, you have 5");
    EXPECT_EQ(UILocalize::Get("Missing|5"), "Missing") << "no placeholder, the argument is dropped";
    EXPECT_EQ(UILocalize::Get("Gold", 12), "12 gold");
    // Get returns the key itself for an unknown text, so its result cannot tell a missing entry
    // from one that reads like its key. ContainsKey can.
    EXPECT_TRUE(loc->ContainsKey("Gold"));
    EXPECT_FALSE(loc->ContainsKey("Missing"));
    // Descriptions of the configuration read the same texts (the resource manager installs this
    // on the configuration it loads).
    table::Config config;
    config.SetLocalizer(UILocalize::DescLocalizer());
    EXPECT_EQ(config.Localize("Plain"), "second");
}

// Formatting is all or nothing. With one argument for "{0} and {1}" the result is the raw text,
// not "1 and {1}", and an unclosed brace is handled the same way. The problem goes to the log and
// the caller still gets something to show.
TEST_F(Localize, ATextWithTooFewArgumentsIsShownUnformatted) {
    Texts("en", R"({"content": [{"key": "Two", "value": "{0} and {1}"}, {"key": "Broken", "value": "{0"}]})");
    loc->SetLanguage(LanguageType::en);
    ASSERT_TRUE(Finished());
    base::LogCapture log;
    EXPECT_EQ(UILocalize::Get("Two", 1), "{0} and {1}");
    EXPECT_EQ(UILocalize::Get("Two|x"), "{0} and {1}");
    EXPECT_EQ(UILocalize::Get("Broken", 1), "{0");
    EXPECT_TRUE(log.Contains("Text of Two shown unformatted"));
}

// Adding SaveManager reads the device settings, where language 4 is de, and starts the load. Both
// requests made after it arrive in the Loading state, so they join that load and their callbacks
// run in the order of the requests.
TEST_F(Localize, TheDeviceLanguagesFileIsReadOnceForRequestsWhileItLoads) {
    Texts("en", R"({"content": [{"key": "k", "value": "english"}]})");
    Texts("de", R"({"content": [{"key": "k", "value": "deutsch"}]})");
    WriteFile(persistent.File("Device.data"), std::string_view(R"({"Language": 4, "QualityLevel": 3})"));
    std::vector<int> calls;
    auto* saves = Add<SaveManager>();  // the first load, from the device settings
    EXPECT_EQ(loc->load, LoadStat::Loading);
    EXPECT_EQ(Setting::Language, LanguageType::de);
    loc->SetLanguage(saves->m_device.Language, [&] { calls.push_back(1); });
    loc->LoadLocalization([&] { calls.push_back(2); });
    base::LogCapture log;
    ASSERT_TRUE(Finished());
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_EQ(UILocalize::Get("k"), "deutsch");
    int reads = 0;
    // A finished read writes one line with this prefix, so a second read for the joined requests
    // would raise the count to 2.
    for (const auto& line : log.Lines()) reads += line.text.starts_with("LoadLocalText return:") ? 1 : 0;
    EXPECT_EQ(reads, 1);

    // A later load adds to the texts: keys missing from the new file keep theirs.
    Texts("de", R"({"content": [{"key": "other", "value": "neu"}]})");
    // The earlier load has finished, so this request reads the file again instead of joining. The
    // new entries are merged into the old ones, which is why "k" keeps its text although the
    // rewritten file lacks it.
    loc->LoadLocalization([&] { calls.push_back(3); });
    ASSERT_TRUE(Finished());
    EXPECT_EQ(calls.back(), 3);
    EXPECT_EQ(UILocalize::Get("k"), "deutsch");
    EXPECT_EQ(UILocalize::Get("other"), "neu");
}

// A callback waits until a load succeeds. The first request fails for want of a file, the second
// adds no callback and fails too, and the third succeeds and runs both waiting callbacks, hence 2.
// The language chosen at the start stays in force for the later calls.
TEST_F(Localize, AFailedLoadGoesBackToUnloadAndKeepsItsCallbacks) {
    int calls = 0;
    loc->SetLanguage(LanguageType::en, [&] { ++calls; });
    ASSERT_TRUE(Finished());
    EXPECT_EQ(loc->load, LoadStat::Unload) << "no file";
    EXPECT_EQ(calls, 0);
    // Texts packs this string like a real file, so unpacking works and it is the content that is
    // rejected.
    Texts("en", "not a localisation file");
    loc->LoadLocalization();
    ASSERT_TRUE(Finished());
    EXPECT_EQ(loc->load, LoadStat::Unload) << "a broken file";
    // An empty list is a valid file: the load finishes even though it brings no texts.
    Texts("en", R"({"content": []})");
    loc->LoadLocalization([&] { ++calls; });
    ASSERT_TRUE(Finished());
    EXPECT_EQ(loc->load, LoadStat::LoadFinish);
    EXPECT_EQ(calls, 2) << "the first request's callback runs with the read that succeeds";
}

// A draw also advances the seed, which callers can read: starting from 0, one draw leaves 2531011.
// Equal seeds therefore give equal sequences.
TEST(CorvaneRandom, ASeedOfZeroGivesEightFirst) {
    Corvane::Random random(0);
    EXPECT_EQ(random.RandInt(0, 9), 8);
    EXPECT_EQ(random.seed, 2531011);
    // From a small seed every step stays inside the range and the seed inside 32 bits.
    for (int i = 0; i < 1000; ++i) {
        // Both limits are allowed results, so seven values are possible here. The seed is a signed
        // 64-bit number, so its size is checked on both sides of zero.
        const int32_t v = random.RandInt(-3, 3);
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
        EXPECT_LT(random.seed, int64_t{4294967296});
        EXPECT_GT(random.seed, -int64_t{4294967296});
    }
    // A negative seed draws negative values, and the remainder keeps their sign.
    Corvane::Random negative(-4294967295LL);
    // The draw falls below its own lower limit of 0, so the range does not hold for this negative
    // seed.
    EXPECT_LT(negative.RandInt(0, 9), 0);
    Corvane::Random empty(5);
    // The span would be 3 - 4 + 1 = 0, which cannot serve as a divisor, so the start is returned
    // instead.
    EXPECT_EQ(empty.RandInt(4, 3), 4) << "an empty range gives its start";
}

}  // namespace
