/*
 * Checks the static Setting values and the two strings Setting obtains through ResManager: the
 * version-check address and the rep version. The first fixture resets the statics around its test,
 * while the other tests build on CoreTest so that a resource manager can be added partway through.
 * Both lookups are walked from nothing available to a full answer, so the order of the steps
 * inside a test matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/CoreFixture.h"
#include "core/ResManager.h"
#include "core/Setting.h"

namespace {

// Setting is static state shared by the whole process, so it is reset before the test and again
// after it; a value left behind would otherwise leak into whichever test runs next.
class SettingTest : public ::testing::Test {
protected:
    SettingTest() { Setting::ResetDefaults(); }
    ~SettingTest() override { Setting::ResetDefaults(); }
};

using SettingResTest = CoreTest;

}  // namespace

TEST_F(SettingTest, Defaults) {
    EXPECT_EQ(Setting::ChannelType, ChannelType::Tavro_Android);
    EXPECT_EQ(static_cast<int32_t>(Setting::ChannelType), 10);
    EXPECT_EQ(Setting::ServerPort, 9320);
    EXPECT_EQ(Setting::ClientVersion, "1.0.1.26");
    EXPECT_EQ(Setting::repVersion, "0");
    EXPECT_TRUE(Setting::DataVersion.empty());
    EXPECT_EQ(Setting::Language, LanguageType::en);
    EXPECT_FALSE(Setting::NoCheckVersion || Setting::SkipPve || Setting::CanOpenAI || Setting::IsAIStart ||
                 Setting::ISAIRandomCreat || Setting::CloseGuide || Setting::LoadByCode || Setting::GuideLocal);
    EXPECT_EQ(Setting::AppointTowerID, 0);
    EXPECT_EQ(Setting::ConfigLuaFileName, "ClientConfig.lua");
    // 900 days in seconds, 77,760,000, which still fits a 32-bit int.
    EXPECT_EQ(Setting::HideTime, 900 * 24 * 3600);
    EXPECT_EQ(static_cast<int32_t>(LanguageType::hk), 15);
    EXPECT_EQ(static_cast<int32_t>(ChannelType::HXLA), 3);
}

// The version-check address comes from the resource manager's server configuration.
TEST_F(SettingResTest, VersionCheckAddressIsLookedUpOnceAndClearedByWritingNothing) {
    auto* res = Add<ResManager>();
    Setting::ChannelType = ChannelType::Japan_Android;
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "") << "no partition yet: nothing cached";
    // The empty answer above must not have been cached, or this partition would go unnoticed.
    res->ChannelPartitionDict[ChannelType::Japan_Android].CheckVersion = "http://127.0.0.1:8080/check";
    res->ChannelPartitionDict[ChannelType::Lan].CheckVersion = "http://127.0.0.1:7070/other";
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "http://127.0.0.1:8080/check") << "the current channel's partition";
    res->ChannelPartitionDict[ChannelType::Japan_Android].CheckVersion = "http://changed";
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "http://127.0.0.1:8080/check") << "the second read comes from the cache";

    Setting::SetHttpCheckVersionUrl("http://127.0.0.1:9090/moved");  // a partition move
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "http://127.0.0.1:9090/moved");

    // Writing an empty string empties the cache, so the next read goes back to the partition and
    // sees the address changed above.
    Setting::SetHttpCheckVersionUrl("");  // the client restart
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "http://changed");
}

TEST_F(SettingResTest, RepVersionFallsBackToTheBuiltInOne) {
    EXPECT_EQ(Setting::RepVersion(), "0") << "no resource manager yet";
    auto* res = Add<ResManager>();
    EXPECT_EQ(Setting::RepVersion(), "0") << "no data list source yet";
    struct Source : DataListSource {
        std::optional<DataUpdateList> list;
        DownloadMap map;
        const DataUpdateList* GetDataList() const override { return list ? &*list : nullptr; }
        DownloadMap& GetResDic() override { return map; }
    } source;
    res->SetDataListSource(&source);
    EXPECT_EQ(Setting::RepVersion(), "0") << "no data list yet";
    // An existing list with an empty rep_version still counts as no answer.
    source.list.emplace();
    EXPECT_EQ(Setting::RepVersion(), "0") << "empty rep_version";
    source.list->rep_version = "17";
    EXPECT_EQ(Setting::RepVersion(), "17");
    Setting::repVersion = "12";
    source.list.reset();
    EXPECT_EQ(Setting::RepVersion(), "12") << "the data version file's value";
    // The source is a local of this test, so the manager drops its pointer before the object goes
    // away.
    res->SetDataListSource(nullptr);
}
