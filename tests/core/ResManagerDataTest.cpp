// The data side of the resource manager: the table file, the server configuration and texts.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/FileMD5.h"
#include "support/LocalHttpServer.h"
#include "tools/tablewriter/ConfigFile.h"

namespace {

using testsupport::HttpReply;

// Table files, server configurations and texts are written to the package folder or served over
// local HTTP, and one ResManager loads them as engine routines. The two load helpers start a load,
// run the engine until the manager has no routine left and tell whether the success callback ran.
// What was loaded is read from the static Config and ConfigMD5 and from the partition
// dictionaries. A failed load has to leave those as the last good one set them, so the failure
// tests load a good file first and compare after each broken one.
class ResData : public CoreTest {
protected:
    ResData() { res = Add<ResManager>(); }

    std::vector<uint8_t> ConfigBin(int32_t itemId) {
        table::ConfigTables rows;
        // A single item row is enough: its id tells one written configuration from another when it
        // is looked up.
        rows.Item.emplace_back().id = itemId;
        return table::WriteConfigBin(rows);
    }
    // Runs LoadConfig to its end: true when loadOK ran.
    bool LoadConfig() {
        bool ok = false;
        res->LoadConfig([&] { ok = true; });
        // A failed load calls nothing: run until its routine has ended.
        EXPECT_TRUE(RunUntil([&] { return eng->routines().RunningCount(res) == 0; }));
        return ok;
    }
    bool LoadServerConf(const std::string& json) {
        // Each call overwrites the file of the call before, so a test can go from a good
        // configuration to broken ones.
        WriteFile(package.File("server_conf.json"), std::string_view(json));
        bool ok = false;
        res->LoadServerConf([&] { ok = true; });
        // The callback holds a reference to the local ok, so the routine has to be over before
        // this method returns.
        EXPECT_TRUE(RunUntil([&] { return eng->routines().RunningCount(res) == 0; }));
        return ok;
    }
    ResManager* res = nullptr;
};

TEST_F(ResData, TheTableFileIsPublishedOnlyWhenReadAndPreparedWhole) {
    const std::vector<uint8_t> first = ConfigBin(101);
    WriteFile(package.File("Config.bin"), first);
    base::LogCapture log;
    ASSERT_TRUE(LoadConfig());
    ASSERT_NE(ResManager::Config, nullptr);
    EXPECT_NE(ResManager::Config->GetItemByid(101), nullptr);
    // The digest is taken over the file as stored, before it is unpacked.
    EXPECT_EQ(ResManager::ConfigMD5, GetFileMD5(first));
    EXPECT_TRUE(log.Contains("config md5:" + GetFileMD5(first)));
    EXPECT_TRUE(log.Contains("loaded config"));
    // Kept to compare by identity: after a failure Config must be this very object, not another
    // one with equal rows.
    const auto kept = ResManager::Config;

    // A header that is not a table file, a cut file and bytes that are not LZF all keep the
    // configuration that was there.
    std::vector<uint8_t> cut = ConfigBin(102);
    cut.resize(cut.size() / 2);
    // The length of 14 has to be given because the text contains zero bytes; without it the string
    // would end after its first byte.
    const std::string wrongHeader("\x06\0\0\0TABTOX\x02\0\0\0", 14);
    const std::vector<std::vector<uint8_t>> broken = {Packed(wrongHeader), cut, Bytes("\xFF\xFF\xFF")};
    for (size_t i = 0; i < broken.size(); ++i) {
        SCOPED_TRACE(i);
        WriteFile(package.File("Config.bin"), broken[i]);
        // A capture for each file, so an error logged for an earlier one cannot satisfy the check.
        base::LogCapture failed;
        EXPECT_FALSE(LoadConfig());
        EXPECT_EQ(ResManager::Config, kept);
        EXPECT_EQ(ResManager::ConfigMD5, GetFileMD5(first));
        bool error = false;
        for (const auto& line : failed.Lines()) error |= line.level == base::LogLevel::Error;
        EXPECT_TRUE(error);
    }
    EXPECT_TRUE(log.Contains("combin file crack!"));

    engine::Files::Delete(package.File("Config.bin"));
    base::LogCapture missing;
    EXPECT_FALSE(LoadConfig());
    EXPECT_TRUE(missing.Contains("Loading error : " + res->GetFilePath("Config.bin") + "\n"));
    EXPECT_EQ(ResManager::Config, kept);
}

TEST_F(ResData, ChannelsTakeTheFirstPartitionThatServesThemOutsideApproval) {
    ASSERT_TRUE(LoadServerConf(R"({"ServerPartition": [
        {"id": 3, "servers": [1], "Channels": [10, 4], "CheckVersion": "http://approval", "JumpIP": 4,
         "PartitionName": "Review", "Stage": "approval"},
        {"id": 4, "servers": [2, 3], "Channels": [10, 1], "CheckVersion": "http://release", "JumpIP": 3,
         "PartitionName": "Main", "Stage": "release"},
        {"id": 5, "Channels": [1, 8], "CheckVersion": "http://other", "Stage": "release"}]})"));
    // Partition 3 also lists channel 10 but is in approval and is passed over. Channel 1 is listed
    // by 4 and 5 and goes to 4, the earlier one. Channel 8 is in 5 alone, and channel 4 is in 3
    // alone and so gets no entry. That leaves 10, 1 and 8: three entries.
    EXPECT_EQ(res->ChannelPartitionDict.at(ChannelType::Tavro_Android).id, 4);
    EXPECT_EQ(res->ChannelPartitionDict.at(ChannelType::Lan).id, 4);
    EXPECT_EQ(res->ChannelPartitionDict.at(ChannelType::Japan_Android).id, 5);
    EXPECT_FALSE(res->ChannelPartitionDict.count(ChannelType::Kelpra_Android)) << "served only in approval";
    EXPECT_FALSE(res->ChannelPartitionDict.count(ChannelType::HXLA));
    EXPECT_EQ(res->ChannelPartitionDict.size(), 3u);
    // Keyed by partition id, this dictionary keeps the approval partition as well; the stage
    // matters for the choice by channel.
    ASSERT_EQ(res->ServerPartitionDict.size(), 3u);
    EXPECT_EQ(res->ServerPartitionDict.begin()->first, 3);
    EXPECT_EQ(res->ServerPartitionDict.at(4).servers, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(res->ServerPartitionDict.at(5).JumpIP, 0) << "a missing key keeps the default";
    // The build channel's version-check address comes from its partition.
    Setting::ChannelType = ChannelType::Tavro_Android;
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "http://release");
    // Cleared before the channel changes, so the read below cannot be answered with the address of
    // the channel before it.
    Setting::SetHttpCheckVersionUrl("");
    Setting::ChannelType = ChannelType::HXLA;
    EXPECT_EQ(Setting::HttpCheckVersionUrl(), "");
}

TEST_F(ResData, ARepeatedPartitionKeepsTheFirstAndABrokenFileCallsNothing) {
    base::LogCapture log;
    ASSERT_TRUE(LoadServerConf(R"({"ServerPartition": [{"id": 1, "PartitionName": "first"},
                                                      {"id": 1, "PartitionName": "second"}]})"));
    // A repeated id is logged and skipped, and the load as a whole still succeeds.
    EXPECT_EQ(res->ServerPartitionDict.at(1).PartitionName, "first");
    EXPECT_TRUE(log.Contains("lists partition 1 twice"));
    // Each text breaks at another depth: the JSON itself, the type of the list, the type of a
    // field and a list element that is not a whole number.
    for (const char* broken : {"{", R"({"ServerPartition": {}})", R"({"ServerPartition": [{"id": "one"}]})",
                               R"({"ServerPartition": [{"Channels": [1.5]}]})"}) {
        base::LogCapture failed;
        EXPECT_FALSE(LoadServerConf(broken)) << broken;
        EXPECT_TRUE(failed.Contains("Loading error : " + res->GetFilePath("server_conf.json") + "\n")) << broken;
        EXPECT_EQ(res->ServerPartitionDict.at(1).PartitionName, "first") << "the earlier configuration stays";
    }
}

TEST_F(ResData, TheSampleServerConfigurationServesTheLocalChannel) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    const std::string sample = std::string(root ? root : ".") + "/data/sample/server_conf.json";
    auto text = engine::Files::ReadText(sample);
    ASSERT_TRUE(text) << text.Error();
    ASSERT_TRUE(LoadServerConf(*text));
    ASSERT_TRUE(res->ChannelPartitionDict.count(ChannelType::Lan));
    const table::ServerPartitionDefine& local = res->ChannelPartitionDict.at(ChannelType::Lan);
    EXPECT_NE(local.Stage, "approval");
    EXPECT_EQ(local.CheckVersion, "http://127.0.0.1:9380/check");
    // Without this flag the comparison below would pass without checking anything if the sample
    // had no approval partition.
    bool approval = false;
    for (const auto& p : res->ServerConf.ServerPartition) {
        approval |= p.row.Stage == "approval";
        for (const auto& [channel, chosen] : res->ChannelPartitionDict)
            if (p.row.Stage == "approval") {
                EXPECT_NE(chosen.id, p.row.id) << "an approval partition is never chosen";
            }
    }
    EXPECT_TRUE(approval) << "the sample has a partition in approval to skip";
}

TEST_F(ResData, TextsComeOverHttpOrFromLocalFiles) {
    testsupport::LocalHttpServer server;
    // The body starts with a UTF-8 byte order mark, which must be gone when the callback gets the
    // text: plain hello is expected.
    server.SetReply("/notice", HttpReply::Text("\xEF\xBB\xBFhello"));
    std::vector<std::string> calls;
    base::LogCapture log;
    res->LoadTextUrl(server.Url("/notice"), [&](const std::string& t) { calls.push_back("text " + t); });
    res->LoadTextUrl(server.Url("/none"), nullptr, [&](int32_t code, const std::string& e) {
        calls.push_back("failed " + std::to_string(code) + " " + e);
    });
    ASSERT_TRUE(RunUntil([&] { return calls.size() == 2; }));
    // The two requests may end in either order, so the results are sorted before they are
    // compared.
    std::sort(calls.begin(), calls.end());
    // The failure code is 0 although the server answered 404; the status is found in the error
    // text.
    EXPECT_EQ(calls, (std::vector<std::string>{"failed 0 HTTP/1.1 404 Not Found", "text hello"}));
    EXPECT_TRUE(log.Contains("LoadText : " + server.Url("/notice")));

    calls.clear();
    WriteFile(package.File("map.Text"), Packed("map text"));
    WriteFile(package.File("guide.txt"), std::string_view("guide"));
    WriteFile(package.File("broken.Text"), std::string_view("\xFF\xFF"));
    auto text = [&](const std::string& tag) {
        // tag is captured by value because the parameter no longer exists when the returned
        // callback runs; calls lives to the end of the test.
        return [&, tag](const std::string& t) { calls.push_back(tag + " " + t); };
    };
    auto fail = [&](const std::string& tag) {
        return [&, tag](const std::string&) { calls.push_back(tag + " failed"); };
    };
    // The last argument says whether the file is LZF-packed. broken.Text is passed as packed but
    // holds bytes that do not unpack, so it ends in the failure callback just as the absent file
    // does.
    res->LoadTextUri(res->GetFilePath("map.Text"), text("map"), fail("map"), true);
    res->LoadTextUri(res->GetFilePath("guide.txt"), text("guide"), fail("guide"), false);
    res->LoadTextUri(res->GetFilePath("broken.Text"), text("broken"), fail("broken"), true);
    res->LoadTextUri(res->GetFilePath("none.Text"), text("none"), fail("none"), true);
    // Both callbacks are empty, so this load has to end quietly: five loads are started and four
    // results are awaited.
    res->LoadTextUri(res->GetFilePath("guide.txt"), nullptr, nullptr, false);
    ASSERT_TRUE(RunUntil([&] { return calls.size() == 4; }));
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"broken failed", "guide guide", "map map text", "none failed"}));
    EXPECT_TRUE(log.Contains("LoadLocalText return: " + res->GetFilePath("guide.txt") + ", err:"));
}

}  // namespace
