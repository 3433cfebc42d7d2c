// The device level, the notch answer, the default language of a first start and the debug
// switch.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/Common.h"
#include "core/DeviceManager.h"

namespace {

using engine::SystemInfo;
using engine::SystemLanguage;

// Sets the simulated device facts, the channel or the marker file, then asks the code under test
// for its decision. SystemInfo, Setting and Debuger hold process-wide state. The plain tests
// therefore reset SystemInfo themselves, while the language and debug tests derive from CoreTest,
// which restores it around each test. Log captures check the lines that go with a decision.
TEST(DeviceLevel, MemoryAndGraphicsDecideTheDefaultQuality) {
    struct Case {
        int32_t memory, graphics, frequency, targets;
        Quality expected;
    };
    // The weaker of the two memory sizes decides: up to 1024 MB of memory or 256 MB of graphics
    // memory gives Low, and High needs more than 2048 and more than 512. The last two rows would
    // be Low by size, yet a frequency of 0 or a single render target gives High.
    const std::vector<Case> cases = {
        {1024, 2048, 2000, 8, Quality::Low},    {1025, 257, 2000, 8, Quality::Medium},
        {2049, 513, 2000, 8, Quality::High},    {4096, 256, 2000, 8, Quality::Low},
        {2048, 1024, 2000, 8, Quality::Medium}, {4096, 512, 2000, 8, Quality::Medium},
        {512, 128, 0, 8, Quality::High},        {512, 128, 2000, 1, Quality::High},
    };
    for (const Case& c : cases) {
        SystemInfo::Reset();
        // A reference to the shared record, so the values written here are the ones
        // DeviceController reads.
        SystemInfo& d = SystemInfo::Current();
        d.systemMemorySize = c.memory;
        d.graphicsMemorySize = c.graphics;
        d.processorFrequency = c.frequency;
        d.supportedRenderTargetCount = c.targets;
        DeviceController device;
        EXPECT_EQ(device.getDeviceLevel(), c.expected) << c.memory << " MB, " << c.graphics << " MB";
        EXPECT_EQ(device.deviceLevel, c.expected);
    }
    // No fixture cleans up here, so the last row's values would stay for later tests.
    SystemInfo::Reset();
}

TEST(DeviceLevel, TheReportListsEveryFactAndIsLogged) {
    SystemInfo::Reset();
    base::LogCapture log;
    DeviceController device;
    device.getDeviceLevel();
    EXPECT_TRUE(device.info.starts_with("设备与系统信息:\n设备模型:Headless Phone\n"));
    EXPECT_NE(device.info.find("\n系统内存大小MB:4096\n"), std::string::npos);
    EXPECT_TRUE(device.info.ends_with("\n支持的渲染目标数量:8"));
    EXPECT_TRUE(log.Contains("显存大小MB:1024"));
    // Messages of one part and of three parts leave the report as it was, still ending in the
    // render target line.
    device.GetMessage({"only one"});
    device.GetMessage({"a", "b", "c"});
    EXPECT_TRUE(device.info.ends_with(":8"));
}

TEST(DeviceLevel, OnlyNotchedPhonesOfTheOtherPlatformHaveAFringe) {
    SystemInfo& d = SystemInfo::Current();
    d.deviceModel = "iPhone11,2";
    EXPECT_FALSE(DeviceManager::isIosNotchScreen()) << "never on Android";
    // The model stays the same, so the changed answer comes from the platform alone.
    d.platform = engine::RuntimePlatform::IPhonePlayer;
    EXPECT_TRUE(DeviceManager::isIosNotchScreen());
    // The first number of the model is no simple threshold: 11,2 has a notch while the higher 12,8
    // has none.
    d.deviceModel = "iPhone12,8";
    EXPECT_FALSE(DeviceManager::isIosNotchScreen());
    SystemInfo::Reset();
}

class LanguageDefault : public CoreTest {};

TEST_F(LanguageDefault, TheSystemLanguageGivesTheChannelsLanguage) {
    struct Case {
        ChannelType channel;
        SystemLanguage language;
        LanguageType expected;
    };
    // Channel and system language decide together. On Lan, English gives cn, while Czech, Polish,
    // Romanian and the value 43 give en; French gives hk on a KelpraHTM channel. Japanese gives ja
    // on Japan_Ios but en on HXLA.
    const std::vector<Case> cases = {
        {ChannelType::Lan, SystemLanguage::English, LanguageType::cn},
        {ChannelType::Kelpra_Ios, SystemLanguage::German, LanguageType::cn},
        {ChannelType::KelpraHTM_Android, SystemLanguage::French, LanguageType::hk},
        {ChannelType::KelpraHTM_Ios, SystemLanguage::Chinese, LanguageType::hk},
        {ChannelType::Japan_Ios, SystemLanguage::Japanese, LanguageType::ja},
        {ChannelType::HXLA, SystemLanguage::Japanese, LanguageType::en},
        {ChannelType::Lan, SystemLanguage::Czech, LanguageType::en},
        {ChannelType::Japan_Android, SystemLanguage::Danish, LanguageType::en},
        {ChannelType::Lan, SystemLanguage::Polish, LanguageType::en},
        {ChannelType::Lan, SystemLanguage::Romanian, LanguageType::en},
        {ChannelType::Lan, static_cast<SystemLanguage>(43), LanguageType::en},
        {ChannelType::Lan, SystemLanguage::Unknown, LanguageType::cn},
    };
    for (const Case& c : cases) {
        Setting::ChannelType = c.channel;
        SystemInfo::Current().systemLanguage = c.language;
        base::LogCapture log;
        EXPECT_EQ(Common::GetDefaultLanguage(), c.expected)
            << static_cast<int>(c.channel) << " " << engine::SystemLanguageName(c.language);
        // The log line carries the language's name and is checked per row, as the capture is
        // created anew in the loop.
        EXPECT_TRUE(log.Contains("系统语言:" + engine::SystemLanguageName(c.language)));
    }
}

TEST_F(LanguageDefault, ThePublishersChannelsGoByItsLanguageCode) {
    // Script and region both count: zh-Hans-CN and zh-CN give cn, zh-TW and zh-HK give hk, and
    // plain zh or zh-SG give tw. Korean, Thai and Portuguese codes fall back to en.
    const std::vector<std::pair<std::string, LanguageType>> cases = {
        {"zh-TW", LanguageType::hk},      {"zh", LanguageType::tw},    {"ko-KR", LanguageType::en},
        {"zh-Hans-CN", LanguageType::cn}, {"zh-CN", LanguageType::cn}, {"zh-Hant-HK", LanguageType::hk},
        {"zh-HK", LanguageType::hk},      {"zh-SG", LanguageType::tw}, {"ja-JP", LanguageType::ja},
        {"th", LanguageType::en},         {"", LanguageType::en},      {"pt-BR", LanguageType::en},
    };
    Setting::ChannelType = ChannelType::Tavro_Ios;
    // Stays Japanese for the whole table while the results differ, which shows that the
    // publisher's code decides on this channel.
    SystemInfo::Current().systemLanguage = SystemLanguage::Japanese;
    // Each source below lives for one pass of the loop, so the pointer must be put back before the
    // test ends or it would dangle. The checks are EXPECT, not ASSERT, so a failing row still
    // reaches that line.
    LanguageCodeSource* const installed = Common::PublisherLanguageCode;
    for (const auto& [code, expected] : cases) {
        struct Fixed : LanguageCodeSource {
            std::string code;
            std::string LanguageCode() override { return code; }
        } source;
        source.code = code;
        Common::PublisherLanguageCode = &source;
        base::LogCapture log;
        EXPECT_EQ(Common::GetDefaultLanguage(), expected) << code;
        EXPECT_TRUE(log.Contains("LanguageType codeStr" + code));
    }
    Common::PublisherLanguageCode = installed;
}

class DebugSwitch : public CoreTest {};

TEST_F(DebugSwitch, LinesAreWrittenUntilTheGameIsEnteredThenOnlyWithTheMarker) {
    base::LogCapture log;
    Debuger::Log("before entry");
    // Init() looks for the marker file in the persistent folder. It is absent here, so the next
    // three lines are dropped whatever their level, errors included.
    Debuger::Init();
    Debuger::Log("after entry");
    Debuger::LogWarning("warning after entry");
    Debuger::LogError("error after entry");
    // Creating the marker alone changes nothing yet; the Init() call that follows reads it.
    WriteFile(persistent.File("DebugOn"), std::string_view(""));
    Debuger::Init();
    Debuger::LogError("with the marker");
    std::vector<std::string> lines;
    for (const auto& line : log.Lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"before entry", "with the marker"}));
    EXPECT_EQ(log.Lines().back().level, base::LogLevel::Error);
}

}  // namespace
