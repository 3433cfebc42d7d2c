#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/Setting.h"

namespace {

class SettingTest : public ::testing::Test {
protected:
    SettingTest() { Setting::ResetDefaults(); }
    ~SettingTest() override { Setting::ResetDefaults(); }
};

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
    EXPECT_EQ(Setting::HideTime, 900 * 24 * 3600);
    EXPECT_EQ(static_cast<int32_t>(LanguageType::hk), 15);
    EXPECT_EQ(static_cast<int32_t>(ChannelType::HXLA), 3);
}

TEST_F(SettingTest, VersionCheckAddressIsLookedUpOnceAndClearedByWritingNothing) {
    int lookups = 0;
    ChannelType asked{};
    Setting::CheckVersionUrlOfChannel = [&](ChannelType c) -> std::optional<std::string> {
        ++lookups;
        asked = c;
        return "http://127.0.0.1:8080/check";
    };
    Setting::ChannelType = ChannelType::Japan_Android;
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "http://127.0.0.1:8080/check");
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "http://127.0.0.1:8080/check");
    EXPECT_EQ(lookups, 1) << "the second read comes from the cache";
    EXPECT_EQ(asked, ChannelType::Japan_Android);

    Setting::SetHttpCheckVersionUrl("http://127.0.0.1:9090/moved");  // a partition move
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "http://127.0.0.1:9090/moved");
    EXPECT_EQ(lookups, 1);

    Setting::SetHttpCheckVersionUrl("");  // the client restart
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "http://127.0.0.1:8080/check");
    EXPECT_EQ(lookups, 2);
}

TEST_F(SettingTest, NoPartitionGivesEmptyAndIsNotCached) {
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "") << "no lookup set yet";
    bool known = false;
    Setting::CheckVersionUrlOfChannel = [&](ChannelType) -> std::optional<std::string> {
        if (!known) return std::nullopt;
        return "http://127.0.0.1/v";
    };
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "");
    known = true;  // the server configuration has loaded
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "http://127.0.0.1/v");
}

TEST_F(SettingTest, RepVersionFallsBackToTheBuiltInOne) {
    EXPECT_EQ(Setting::RepVersion(), "0") << "no login manager yet";
    std::optional<std::string> listValue;
    Setting::DataListRepVersion = [&] { return listValue; };
    EXPECT_EQ(Setting::RepVersion(), "0") << "no data list yet";
    listValue = "";
    EXPECT_EQ(Setting::RepVersion(), "0") << "empty rep_version";
    listValue = "17";
    EXPECT_EQ(Setting::RepVersion(), "17");
    Setting::repVersion = "12";
    listValue = std::nullopt;
    EXPECT_EQ(Setting::RepVersion(), "12") << "the data version file's value";
}
