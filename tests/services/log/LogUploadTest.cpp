// The upload of the logs against a local HTTP server acting as the object store: it checks each
// put's signature with the account's secret, keeps the bytes and answers as the test tells it.
#include <gtest/gtest.h>
#include <zip.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/SaveManager.h"
#include "core/Setting.h"
#include "engine/Debug.h"
#include "httpserver/HttpServer.h"
#include "net/login/AccountSystem.h"
#include "services/log/OssClient.h"
#include "support/LocalObjectStore.h"
#include "support/SecrecyCheck.h"
#include "tests/services/ClientLogFixture.h"

namespace {

using clientlogtest::ClientLogFixture;

// Uploads log files through the static AliyunOssController to a local object store and compares
// what arrived, by path and by unzipped content, with what lay on disk. The fixture registers two
// accounts with the store and points the controller's static settings at it, then puts those
// settings back at the end. Each test writes or omits files in the kit's folder, starts an upload
// and looks at the store, the captured log and the files left behind. The last test needs none of
// this and checks how URLs are built.
const AliyunOssController::AccountInfo kNoAccount{};

// A zip's entries read from its bytes: name and content, in order.
std::vector<std::pair<std::string, std::string>> Unzip(const std::string& bytes) {
    std::vector<std::pair<std::string, std::string>> entries;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer, so bytes must outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        // An archive that opened owns its source and frees it on closing; after a failed open the
        // source still belongs to the caller.
        if (source) zip_source_free(source);
        zip_error_fini(&error);
        // A marker entry instead of an empty list, so that broken bytes fail a comparison with a
        // readable name.
        return {{"<not a zip>", ""}};
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        // Sized from the entry's uncompressed length; if the entry cannot be opened, the zero
        // bytes stay and the comparison fails.
        std::string content(st.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (file) {
            zip_fread(file, content.data(), st.size);
            zip_fclose(file);
        }
        entries.emplace_back(st.name, content);
    }
    zip_close(archive);
    zip_error_fini(&error);
    return entries;
}

// The controller, the channel and the uid are static, so they outlast a test. What the constructor
// changes, the destructor has to set back, or later tests in the same process would inherit it.
class LogUploadTest : public ::testing::Test {
protected:
    // Two separate pairs: the key id a put arrives with tells which account was chosen, and a key
    // id with the other pair's secret makes a wrong signature.
    static constexpr const char* kKeyId = "KEYIDkelpra0123456789";
    static constexpr const char* kSecret = "SECRETkelpra0123456789abcdefgh";
    static constexpr const char* kFeskKeyId = "KEYIDfesk0123456789abcdefgh";
    static constexpr const char* kFeskSecret = "SECRETfesk0123456789abcdefghij";

    LogUploadTest() {
        store.Account(kKeyId, kSecret);
        store.Account(kFeskKeyId, kFeskSecret);
        AliyunOssController::KelpraAccoutInfo = {store.server.BaseUrl(), kKeyId, kSecret, "logs"};
        AliyunOssController::FeskAccountInfo = {store.server.BaseUrl(), kFeskKeyId, kFeskSecret, "logs"};
        // Short, so that a store which does not answer costs a test 400 ms and not the 60 seconds
        // set back in the destructor.
        AliyunOssController::UploadTimeout = std::chrono::milliseconds(400);
        Setting::ChannelType = ChannelType::Kelpra_Android;
        // The uid and the server id below become parts of the object paths, as in "517_templogs"
        // and "/3/".
        AccountSystem::s_uid() = "517";
        saves = kit.root->AddComponent<SaveManager>();
        saves->m_device.ServerId = 3;
        kit.LogIn();
    }
    ~LogUploadTest() override {
        AliyunOssController::KelpraAccoutInfo = kNoAccount;
        AliyunOssController::FeskAccountInfo = kNoAccount;
        AliyunOssController::UploadTimeout = std::chrono::milliseconds(60000);
        Setting::ChannelType = ChannelType::Tavro_Android;
        AccountSystem::s_uid().clear();
    }

    // The logs of a run: the engine log's capture with an item line, the client log.
    void WriteTheLogs() {
        engine::Debug::Log("a line of the run");
        engine::Debug::Log("!add item!: 8 50 1250");
        // The numbered places are filled in order, giving "id:8 count:50 afterCount:1250" in the
        // client log.
        AliyunOssController::Log("[AddItem] id:{0} count:{1} afterCount:{2}", 8, 50, 1250);
        ClientLogFixture::Frame();
    }

    // Keeps the store's order, which the tests rely on when they compare whole lists or look at
    // the last path.
    std::vector<std::string> Paths() const {
        std::vector<std::string> paths;
        for (const auto& [path, bytes] : store.Objects()) paths.push_back(path);
        return paths;
    }

    testsupport::SecrecyCheck secrecy{{kKeyId, kSecret, kFeskKeyId, kFeskSecret}};
    testsupport::LocalObjectStore store;
    ClientLogFixture kit;
    SaveManager* saves = nullptr;
};

TEST_F(LogUploadTest, TheSequencePutsTheThreeLogsThenDeletesTheOlderClientLogs) {
    // Two files of earlier runs, one under uid 0 and one already zipped; both have to be gone
    // after the upload.
    kit.Write("OSSLog-0-1970-01-01-00-00.txt", "before the log-in\n");
    kit.Write("OSSLog-517-2019-12-31-23-59.zip", "a left-over zip");
    WriteTheLogs();
    // Read before the upload, because the run log is deleted with it.
    const std::string run = kit.Read("templogs.txt");
    const std::string items = kit.Read("itemlogs2020_3_5.txt");
    const std::string client = kit.Read("OSSLog-517-2020-03-05-14-07.txt");
    ASSERT_EQ(client, "2020-03-05T14:07:09 [AddItem] id:8 count:50 afterCount:1250\n");
    ASSERT_EQ(items, "!add item!: 8 50 1250\n");

    base::LogCapture log;
    kit.players->UploadLogsToOss();
    // The run log's name carries 06:07:09 while the client log carries 14:07 for the same moment,
    // eight hours apart, so the two names do not share one clock reading. The item log is uploaded
    // with an empty suffix, which leaves the underscore before ".zip".
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/logs/2020-03-05/517_templogs_2020-03-05__06:07:09.zip",
                                                 "/logs/2020-03-05/517_itemlogs2020_3_5_.zip",
                                                 "/logs/Kelpra_Android/3/2020-03-05/OSSLog-517-2020-03-05-14-07.zip"}));
    const auto objects = store.Objects();
    ASSERT_EQ(objects.size(), 3u);
    using Entries = std::vector<std::pair<std::string, std::string>>;
    // Each zip holds one entry under the bare file name, with no folder in front.
    EXPECT_EQ(Unzip(objects[0].second), (Entries{{"templogs.txt", run}}));
    EXPECT_EQ(Unzip(objects[1].second), (Entries{{"itemlogs2020_3_5.txt", items}}));
    EXPECT_EQ(Unzip(objects[2].second), (Entries{{"OSSLog-517-2020-03-05-14-07.txt", client}}));
    EXPECT_TRUE(log.Contains("zip result = True"));
    EXPECT_TRUE(log.Contains("uploadLogFile succeeded"));
    EXPECT_TRUE(
        log.Contains("Kelpra_Android/3/2020-03-05/OSSLog-517-2020-03-05-14-07.zip    OSSLog-517-2020-03-05-14-07.txt"));

    // The run log went with its upload, the item log and the current client log stay, every
    // older client log and every zip is gone.
    EXPECT_FALSE(kit.Has("templogs.txt"));
    EXPECT_FALSE(kit.Has("templogs.zip"));
    EXPECT_TRUE(kit.Has("itemlogs2020_3_5.txt"));
    EXPECT_TRUE(kit.Has("OSSLog-517-2020-03-05-14-07.txt"));
    EXPECT_FALSE(kit.Has("OSSLog-517-2020-03-05-14-07.zip"));
    EXPECT_FALSE(kit.Has("OSSLog-0-1970-01-01-00-00.txt"));
    EXPECT_FALSE(kit.Has("OSSLog-517-2019-12-31-23-59.zip"));
    // One more frame runs first, so that the search for secrets covers what it may write as well.
    ClientLogFixture::Frame();
    EXPECT_EQ(secrecy.Leaks(kit.folder.Path()), std::vector<std::string>{});
}

TEST_F(LogUploadTest, ObjectNamesOfTheUploadByLogInDate) {
    kit.Write("a.txt.b.txt", "x");
    kit.Write("templogs.txt", "y");
    // Both ".txt" parts are dropped, not just the ending: "a.txt.b.txt" becomes "a.b", and with
    // uid 517 and suffix "t" the name is "517_a.b_t.zip".
    AliyunOssController::UploadLogFile("2020-03-05", "a.txt.b.txt", "t");
    // An empty uid does not stop the upload; the name then starts with the underscore.
    AccountSystem::s_uid().clear();
    AliyunOssController::UploadLogFile("2020-03-05", "templogs.txt", "2020-03-05__06:07:09");
    EXPECT_EQ(Paths(), (std::vector<std::string>{"/logs/2020-03-05/517_a.b_t.zip",
                                                 "/logs/2020-03-05/_templogs_2020-03-05__06:07:09.zip"}));
    EXPECT_TRUE(kit.Has("a.txt.b.txt")) << "only the run log goes with its upload";
}

TEST_F(LogUploadTest, ChannelsEightAndNineUseTheSecondAccount) {
    // Written once for all ten rounds, since an upload leaves the current client log in place.
    WriteTheLogs();
    const std::vector<std::pair<int, const char*>> table = {{1, kKeyId},  {3, kKeyId}, {4, kKeyId},     {5, kKeyId},
                                                            {6, kKeyId},  {7, kKeyId}, {8, kFeskKeyId}, {9, kFeskKeyId},
                                                            {10, kKeyId}, {11, kKeyId}};
    for (const auto& [channel, keyId] : table) {
        AliyunOssController::ResetState();
        Setting::ChannelType = static_cast<ChannelType>(channel);
        AliyunOssController::UploadLog();
        ASSERT_FALSE(store.KeyIds().empty());
        EXPECT_EQ(store.KeyIds().back(), keyId) << "channel " << channel;
        // The channel's name is part of the path, so each round puts a new object and the last
        // path belongs to the channel just set.
        EXPECT_EQ(Paths().back(), "/logs/" + ChannelTypeName(static_cast<ChannelType>(channel)) +
                                      "/3/2020-03-05/OSSLog-517-2020-03-05-14-07.zip");
    }
}

// A failed put is logged and not retried; the zip and the run log go all the same.
TEST_F(LogUploadTest, AFailedPutIsLoggedAndStillDeletesTheZipAndTheRunLog) {
    struct Case {
        const char* name;
        testsupport::LocalObjectStore::Answer answer;
        AliyunOssController::AccountInfo account;
        // The start of the expected log line; whatever follows it is left open.
        std::string failure;
    };
    // The wrong secret is the second account's under the first key id, so the store refuses the
    // signature although it would answer Ok. The silent store gives no status line, and the
    // failure line then begins with the address. Empty account data fails with a line of its own.
    const std::vector<Case> cases = {
        {"server error",
         testsupport::LocalObjectStore::Answer::Fail,
         {store.server.BaseUrl(), kKeyId, kSecret, "logs"},
         "uploadLogFile failed : HTTP/1.1 500 Internal Server Error"},
        {"wrong secret",
         testsupport::LocalObjectStore::Answer::Ok,
         {store.server.BaseUrl(), kKeyId, kFeskSecret, "logs"},
         "uploadLogFile failed : HTTP/1.1 403 Forbidden"},
        {"silent",
         testsupport::LocalObjectStore::Answer::Silent,
         {store.server.BaseUrl(), kKeyId, kSecret, "logs"},
         "uploadLogFile failed : " + store.server.BaseUrl()},
        {"no account", testsupport::LocalObjectStore::Answer::Ok, {}, "uploadLogFile failed : no storage account"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AliyunOssController::ResetState();
        AliyunOssController::KelpraAccoutInfo = c.account;
        store.answer = c.answer;
        // Written anew each round, because the round before deleted it.
        kit.Write("templogs.txt", "the run\n");
        // A fresh capture for each case, so a failure line of an earlier case cannot satisfy this
        // one.
        base::LogCapture log;
        const auto started = std::chrono::steady_clock::now();
        AliyunOssController::UploadLogFile("2020-03-05", "templogs.txt", "t");
        // Far above the 400 ms limit but low enough to catch a wait that ignores it.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        bool failed = false;
        for (const auto& line : log.Lines()) failed |= line.text.starts_with(c.failure);
        EXPECT_TRUE(failed);
        EXPECT_FALSE(log.Contains("uploadLogFile succeeded"));
        EXPECT_FALSE(kit.Has("templogs.txt"));
        EXPECT_FALSE(kit.Has("templogs.zip"));
    }
    EXPECT_TRUE(store.Objects().empty());
    EXPECT_EQ(secrecy.Leaks(kit.folder.Path()), std::vector<std::string>{});
}

TEST_F(LogUploadTest, MissingFilesAreLoggedAndNothingIsPut) {
    base::LogCapture log;
    AliyunOssController::UploadLogFile("2020-03-05", "templogs.txt", "t");
    EXPECT_TRUE(log.Contains("zip result = False"));
    AliyunOssController::UploadLog();
    EXPECT_TRUE(log.Contains("not exists OSSLog-517-2020-03-05-14-07.txt"));
    // Counts requests and not objects, so even a refused put would show.
    EXPECT_EQ(store.server.RequestCount(), 0u);
}

TEST(OssClientTest, AnEndPointWithoutSchemeTakesHttps) {
    const HttpOssClient bare("oss.example.net", "k", "s", std::chrono::seconds(1));
    // The space in the object name becomes %20 while the slashes stay as separators.
    EXPECT_EQ(bare.ObjectUrl("logs", "2020-03-05/517_t 1.zip"),
              "https://oss.example.net/logs/2020-03-05/517_t%201.zip");
    // A given scheme is kept, and the slash at the end of the address is not doubled. The colon
    // stays as it is, which matters because run log names contain a time such as 06:07:09. No
    // request is sent here.
    const HttpOssClient full("http://127.0.0.1:9/", "k", "s", std::chrono::seconds(1));
    EXPECT_EQ(full.ObjectUrl("logs", "a:b/c.zip"), "http://127.0.0.1:9/logs/a:b/c.zip");
}

}  // namespace
