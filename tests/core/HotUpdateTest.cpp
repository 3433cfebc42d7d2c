// The hot update of data files against a real HTTP server on 127.0.0.1.
#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "FakeLogin.h"
#include "core/FileMD5.h"
#include "core/LuaManager.h"
#include "core/SaveManager.h"
#include "support/LocalHttpServer.h"
#include "tools/tablewriter/ConfigFile.h"

namespace {

using coretest::FakeLogin;
using testsupport::HttpReply;

// Turns each report into one text line in call order, so a test can compare the whole sequence at
// once, including reports that must be absent.
struct RecordedReports : LoadingReports {
    std::vector<std::string> lines;
    void LoadingPass(int32_t stage, float progress) override {
        // The cast cuts the fraction off: only a progress of 1 or more shows as other than 0.
        lines.push_back("pass " + std::to_string(stage) + " " + std::to_string(static_cast<int>(progress)));
    }
    void NewAccoutStatistic(LoadingStage stage, std::string_view text) override {
        lines.push_back("new " + std::to_string(static_cast<int>(stage)) + " " + std::string(text));
    }
    void LoadingTime(bool finished) override { lines.push_back(finished ? "time end" : "time start"); }
};

std::string Md5(std::string_view text) {
    return GetFileMD5(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

class HotUpdate : public CoreTest {
protected:
    HotUpdate() {
        res = Add<ResManager>();
        res->SetDataListSource(&login);
        res->SetLoadingReports(&reports);
        res->DownloadRetryDelay = 0.5f;
        login.list = DataUpdateList{};
        // The slash at the end matters, since a file's address is this root followed directly by
        // its listed name.
        login.list->root_url = server.Url("/data/");
    }
    // Lists a file with the digest of `text`, served with `served` (or not served at all).
    void List(const std::string& name, const std::string& text, std::optional<std::string> served = std::nullopt) {
        // The digest is that of `text`, not of `served`. Giving the two different contents is how
        // a test plays a server whose file doesn't match its list.
        login.list->data.insert_or_assign(name, Md5(text));
        if (served) server.SetReply("/data/" + name, HttpReply::Text(*served));
    }
    // Runs the update to its end; true when it finished, false when it reported failure.
    bool Update() {
        // Results of an earlier run are dropped first, as some tests update twice.
        finished = false;
        failedNames.clear();
        bool done = false;
        res->UpdateResources([&] { finished = done = true; },
                             [&](const std::vector<std::string>& names) {
                                 failedNames = names;
                                 done = true;
                             });
        // The callbacks refer to the local `done`, so the frames must run here until one of them
        // has fired. If neither does, the expectation fails and the result is false.
        EXPECT_TRUE(RunUntil([&] { return done; }));
        return finished;
    }
    size_t Fetches(const std::string& name) {
        size_t n = 0;
        // Compares the full request path and counts repeats, so each retry of a file adds one. The
        // tildes of a listed name stay as they are in the address; they become folders only on
        // disk.
        for (const auto& r : server.Requests()) n += r.path == "/data/" + name ? 1 : 0;
        return n;
    }

    testsupport::LocalHttpServer server;
    FakeLogin login;
    RecordedReports reports;
    ResManager* res = nullptr;
    bool finished = false;
    std::vector<std::string> failedNames;
};

TEST_F(HotUpdate, AnEmptyListFinishesAtOnceAfterTheTwoReports) {
    // An entry left from an earlier run, to show that the map is emptied even when there is
    // nothing to update.
    login.map["stale"] = true;
    EXPECT_TRUE(Update());
    EXPECT_EQ(res->update_number_total, 0);
    EXPECT_TRUE(login.map.empty()) << "the map is cleared";
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"pass 4 0", "new 4 0", "pass 4 1", "new 4 1"}));
}

TEST_F(HotUpdate, EachFileIsTakenFromWhereItIsCurrentOrDownloaded) {
    // The two copies of same.txt differ and only the packaged one has the listed digest, so the
    // package must be chosen although a download exists.
    WriteFile(package.File("same.txt"), std::string_view("packaged"));
    WriteFile(persistent.File("same.txt"), std::string_view("an older download"));
    WriteFile(package.File("Res/common"), std::string_view("common bundle"));
    WriteFile(persistent.File("kept.txt"), std::string_view("downloaded before"));
    // Neither folder holds the listed content of new.txt, which forces a download. The packaged
    // copy stays, so the map alone decides which of the two is read later.
    WriteFile(package.File("new.txt"), std::string_view("old packaged"));
    List("same.txt", "packaged");
    List("Res~common", "common bundle");
    List("kept.txt", "downloaded before");
    List("new.txt", "fresh", "fresh");
    List("Res~hero~ranger", R"({"assets": []})", R"({"assets": []})");
    List("localize_de.json", "deutsch", "deutsch");
    List("localize_en.json", "english", "english");
    base::LogCapture log;
    ASSERT_TRUE(Update());

    // Counts every settled file, not just downloads: of the seven, three are fetched, three are
    // already current and one is for another language.
    EXPECT_EQ(res->update_number, 7);
    EXPECT_EQ(res->update_number_total, 7);
    // True sends readers to the download folder, false to the package. The skipped German file is
    // false too, though it exists in neither.
    const DownloadMap expected = {{"same.txt", false},       {"Res~common", false},     {"kept.txt", true},
                                  {"new.txt", true},         {"Res~hero~ranger", true}, {"localize_de.json", false},
                                  {"localize_en.json", true}};
    EXPECT_EQ(login.map, expected);
    EXPECT_EQ(ReadFile(persistent.File("new.txt")), "fresh");
    EXPECT_EQ(ReadFile(persistent.File("Res/hero/ranger")), R"({"assets": []})");
    EXPECT_EQ(ReadFile(persistent.File("localize_en.json")), "english");
    EXPECT_FALSE(engine::Files::Exists(persistent.File("localize_de.json")));
    EXPECT_EQ(Fetches("localize_de.json"), 0u);
    EXPECT_EQ(Fetches("same.txt") + Fetches("Res~common") + Fetches("kept.txt"), 0u);
    EXPECT_TRUE(log.Contains("localize_de.json无关的语言文件 不下载"));
    EXPECT_TRUE(log.Contains("same.txt与包相同的文件 用包文件 本次不下载"));
    EXPECT_TRUE(log.Contains("kept.txt与下载目录相同的文件 用下载文件 本次不下载"));
    EXPECT_TRUE(log.Contains("开始下载文件 : " + server.Url("/data/new.txt")));
    EXPECT_TRUE(log.Contains("结束下载文件 : " + server.Url("/data/new.txt")));

    // The package copy wins over an older download; a bundle in a sub-folder is read from the
    // download folder.
    EXPECT_EQ(res->GetFilePath("same.txt"), engine::Paths::ToFileUri(package.File("same.txt")));
    EXPECT_EQ(res->GetFilePath("new.txt"), engine::Paths::ToFileUri(persistent.File("new.txt")));
    EXPECT_EQ(res->GetBoundlePath("hero/ranger"), persistent.File("Res/hero/ranger"));
    EXPECT_EQ(res->GetBoundlePath("common"), package.File("Res/common"));

    // The next start finds its downloads current and fetches nothing again.
    const size_t before = server.RequestCount();
    // The map is rebuilt from nothing here. new.txt comes out true again because its copy on disk
    // now has the listed digest, with no request made.
    ASSERT_TRUE(Update());
    EXPECT_EQ(server.RequestCount(), before);
    EXPECT_EQ(login.map, expected);
}

TEST_F(HotUpdate, TheSavedDeviceLanguageChoosesTheLocalisationFile) {
    // Stored before the update runs, since the language is read from it. Value 4 selects the
    // German file; the test above has no saved device and gets the English one.
    WriteFile(persistent.File("Device.data"), std::string_view(R"({"Language": 4, "QualityLevel": 3})"));
    Add<SaveManager>(true);
    List("localize_de.json", "deutsch", "deutsch");
    List("localize_en.json", "english", "english");
    ASSERT_TRUE(Update());
    EXPECT_EQ(login.map["localize_de.json"], true);
    EXPECT_EQ(login.map["localize_en.json"], false);
    EXPECT_EQ(ReadFile(persistent.File("localize_de.json")), "deutsch");
}

// A failed download is not tried again by default: the update reports the file at once.
TEST_F(HotUpdate, AFailedDownloadIsNotTriedAgainByDefault) {
    List("Config.bin", "the right bytes", "other bytes");
    EXPECT_FALSE(Update());
    EXPECT_EQ(failedNames, std::vector<std::string>{"Config.bin"});
    EXPECT_EQ(Fetches("Config.bin"), 1u);
}

TEST_F(HotUpdate, AWrongDigestWritesNothingAndAfterTheRetriesReportsFailure) {
    res->DownloadAttempts = 3;
    // This copy doesn't have the listed digest either. It has to go, because the map will point to
    // the download folder and a leftover there would be read as the current version.
    WriteFile(persistent.File("Config.bin"), std::string_view("an older download"));
    List("Config.bin", "the right bytes", "other bytes");
    List("map1011.Text", "fine", "fine");
    base::LogCapture log;
    EXPECT_FALSE(Update());
    EXPECT_EQ(failedNames, std::vector<std::string>{"Config.bin"});
    EXPECT_EQ(Fetches("Config.bin"), 3u) << "three tries";
    EXPECT_TRUE(log.Contains("下载文件与服务器MD5不一致：" + server.Url("/data/Config.bin") + "  ?  " +
                             Md5("the right bytes")));
    EXPECT_EQ(login.map["Config.bin"], true) << "never the package copy of a changed file";
    EXPECT_FALSE(engine::Files::Exists(persistent.File("Config.bin"))) << "and never an unverified older copy";
    EXPECT_EQ(ReadFile(persistent.File("map1011.Text")), "fine") << "the other files are still settled";
    // The closing "pass 4 1" and "new 4 1" lines belong to a complete update only.
    EXPECT_EQ(reports.lines, (std::vector<std::string>{"pass 4 0", "new 4 0"})) << "no pass without the files";
}

// A download is held whole in memory: it is bounded by what the file's reader takes, not by the
// web layer's default (256 MiB), which the script loader's 16 MiB is far under.
TEST_F(HotUpdate, ADownloadIsBoundedByWhatItsReaderTakes) {
    // One byte over the script limit. Digest and served bytes agree for both files, so size alone
    // can be the reason for a refusal.
    const std::string overScript(LuaManager::MaxScriptBytes + 1, '-');
    List("ClientConfig.lua", overScript, overScript);
    List("map1011.Text", overScript, overScript);  // no such bound: the default's
    base::LogCapture log;
    EXPECT_FALSE(Update());
    EXPECT_EQ(failedNames, std::vector<std::string>{"ClientConfig.lua"});
    EXPECT_TRUE(log.Contains("the body is over its limit of " + std::to_string(LuaManager::MaxScriptBytes)));
    EXPECT_FALSE(engine::Files::Exists(persistent.File("ClientConfig.lua")));
    EXPECT_EQ(ReadFile(persistent.File("map1011.Text")).size(), overScript.size());
}

TEST_F(HotUpdate, AFailedDownloadIsTriedAgain) {
    res->DownloadAttempts = 3;
    // Atomic so the count holds even if the server calls the handler on another thread.
    std::atomic<int> calls{0};
    login.list->data.insert_or_assign("Config.bin", Md5("bytes"));
    server.SetHandler("/data/Config.bin", [&](const testsupport::HttpRequestRecord&) {
        // Calls 1 and 2 answer 503 and call 3 delivers, which uses up exactly the three attempts
        // set above.
        return ++calls < 3 ? HttpReply::Text("busy", 503) : HttpReply::Text("bytes");
    });
    base::LogCapture log;
    EXPECT_TRUE(Update());
    EXPECT_EQ(calls.load(), 3);
    EXPECT_EQ(ReadFile(persistent.File("Config.bin")), "bytes");
    EXPECT_TRUE(log.Contains("Loading error : " + server.Url("/data/Config.bin") + "\nHTTP/1.1 503"));
}

TEST_F(HotUpdate, NamesOutsideTheDataFoldersAreRefusedAndNothingIsWritten) {
    // Tildes stand for folder separators, so these names give a climb out of the folder, an empty
    // first part, no name at all, an empty middle part and a single-dot part.
    for (const char* name : {"..~escape.txt", "~etc~passwd", "", "Res~~x", "a~.~b"}) {
        // Each bad name gets a matching digest and a working reply, so that only the name itself
        // can cause the refusal.
        login.list->data.insert_or_assign(name, Md5("x"));
        server.SetReply(std::string("/data/") + name, HttpReply::Text("x"));
    }
    List("fine.txt", "ok", "ok");
    base::LogCapture log;
    EXPECT_FALSE(Update());
    EXPECT_EQ(failedNames, (std::vector<std::string>{"..~escape.txt", "~etc~passwd", "", "Res~~x", "a~.~b"}));
    EXPECT_TRUE(log.Contains("Data list name refused: \"..~escape.txt\": "));
    EXPECT_TRUE(log.Contains("Data list name refused: \"a~.~b\": "));
    EXPECT_FALSE(engine::Files::Exists(persistent.Path() + "/../escape.txt"));
    EXPECT_EQ(server.RequestCount(), 1u) << "only the good name is fetched";
    // Differs from a failed download, which is marked true: a refused name is never pointed at the
    // download folder.
    EXPECT_EQ(login.map["..~escape.txt"], false);
}

TEST_F(HotUpdate, AnUpdatedBundleInASubFolderIsLoadedFromTheDownload) {
    // The bundles below name this builder, so it is registered before any of them is loaded.
    engine::TemplateBuilders::Register("Plain", [](engine::GameObject&) {});
    WriteFile(package.File("Res/Res"), std::string_view(R"({"manifest": [{"name": "hero/ranger"}]})"));
    WriteFile(package.File("Res/hero/ranger"), std::string_view(R"({"assets": [
        {"path": "Assets/Res/hero/ranger/old.prefab", "type": "GameObject", "builder": "Plain"}]})"));
    // The packaged bundle holds only "old" and the update only "new". Finding "new" therefore
    // proves which of the two was read.
    const std::string updated = R"({"assets": [
        {"path": "Assets/Res/hero/ranger/new.prefab", "type": "GameObject", "builder": "Plain"}]})";
    List("Res~hero~ranger", updated, updated);
    ASSERT_TRUE(Update());
    // Loaded before the asset is asked for; the packaged manifest is what lists hero/ranger.
    res->LoadAssetBundleMainfest();
    ResManager::Assets assets = res->LoadAsset("hero/ranger", {"new"}, false, engine::AssetKind::GameObject);
    ASSERT_EQ(assets.size(), 1u);
    EXPECT_NE(assets[0], nullptr) << "the downloaded bundle is the one read";
}

TEST_F(HotUpdate, ABrokenConfigurationFromTheServerKeepsThePreviousOne) {
    table::ConfigTables rows;
    rows.Item.emplace_back().id = 101;
    WriteFile(package.File("Config.bin"), table::WriteConfigBin(rows));
    bool loaded = false;
    res->LoadConfig([&] { loaded = true; });
    ASSERT_TRUE(RunUntil([&] { return loaded; }));
    // Config and its digest are static, so the good values are noted here to compare with after
    // the broken load.
    const auto previous = ResManager::Config;
    const std::string previousMd5 = ResManager::ConfigMD5;

    // The digest is correct for these bytes, so the update accepts them and the fault shows only
    // when the tables are read.
    const std::string broken = "listed with its own digest, but not a table file";
    List("Config.bin", broken, broken);
    ASSERT_TRUE(Update());
    EXPECT_EQ(res->GetFilePath("Config.bin"), engine::Paths::ToFileUri(persistent.File("Config.bin")));
    loaded = false;
    base::LogCapture log;
    res->LoadConfig([&] { loaded = true; });
    // Waits for the manager's routines to end and not for the callback, which isn't called when
    // the load fails.
    ASSERT_TRUE(RunUntil([&] { return eng->routines().RunningCount(res) == 0; }));
    EXPECT_FALSE(loaded);
    EXPECT_EQ(ResManager::Config, previous);
    // The digest of the broken bytes is logged but not stored, so ConfigMD5 goes on describing the
    // tables in use.
    EXPECT_EQ(ResManager::ConfigMD5, previousMd5);
    EXPECT_TRUE(log.Contains("config md5:" + Md5(broken)));
}

}  // namespace
