// The client log: lines from any thread stamped with the flush's game-clock time in the player's
// file, the engine-log capture's two files, and what a file that cannot be written does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Debug.h"
#include "net/connection/ClientLog.h"
#include "tests/services/ClientLogFixture.h"

namespace {

using clientlogtest::ClientLogFixture;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ClientLogTest, LinesGoToThePlayersFileWithTheFlushTimeAndNeverToTheEngineLog) {
    ClientLogFixture kit;
    base::LogCapture engineLog;
    kit.LogIn();
    ClientLogFixture::Frame();
    EXPECT_FALSE(kit.Has("OSSLog-517-2020-03-05-14-07.txt")) << "a frame with nothing queued writes nothing";

    AliyunOssController::Log("[AddItem] id:{0} count:{1} afterCount:{2}", 8, 50, 1250);
    ClientLogFixture::Frame();
    EXPECT_EQ(kit.Read("OSSLog-517-2020-03-05-14-07.txt"),
              "2020-03-05T14:07:09 [AddItem] id:8 count:50 afterCount:1250\n");

    // Queued over several seconds, from the connection too: all carry the time of the one flush.
    AliyunOssController::LogContext("first");
    kit.clock->Advance(3);
    netconn::WriteClientLog(AliyunOssController::ConnectionSink(), "[sendMsg] from the connection");
    kit.clock->Advance(2);
    AliyunOssController::Enqueue("last");
    ClientLogFixture::Frame();
    const std::vector<std::string> lines = LinesOf(kit.Read("OSSLog-517-2020-03-05-14-07.txt"));
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + 1, lines.end()),
        (std::vector<std::string>{"2020-03-05T14:07:14 first", "2020-03-05T14:07:14 [sendMsg] from the connection",
                                  "2020-03-05T14:07:14 last"}));
    for (const auto& line : engineLog.Lines()) {
        EXPECT_EQ(line.text.find("[AddItem]"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("[sendMsg]"), std::string::npos) << line.text;
    }
    EXPECT_EQ(kit.Read("templogs.txt").find("[AddItem]"), std::string::npos);
}

TEST(ClientLogTest, BeforeTheFirstServerTimeTheFileHasPlayerZeroAndTheEpoch) {
    ClientLogFixture kit("UTC0");
    base::SetLogEcho(false);
    kit.clock->Advance(2.5);
    AliyunOssController::LogContext("before the log-in");
    ClientLogFixture::Frame();
    base::SetLogEcho(true);
    EXPECT_EQ(kit.Read("OSSLog-0-1970-01-01-00-00.txt"), "1970-01-01T00:00:02 before the log-in\n");
}

TEST(ClientLogTest, ABadFormatIsOneErrorAndQueuesNothing) {
    ClientLogFixture kit;
    base::LogCapture log;
    base::SetLogEcho(false);
    EXPECT_NO_THROW(AliyunOssController::Log("count {0", 1));
    EXPECT_NO_THROW(AliyunOssController::Log("{1}", 1));
    base::SetLogEcho(true);
    EXPECT_EQ(AliyunOssController::QueuedCount(), 0u);
    size_t errors = 0;
    for (const auto& line : log.Lines()) errors += line.level == base::LogLevel::Error;
    EXPECT_EQ(errors, 2u);
}

TEST(ClientLogTest, TheCaptureSortsEngineLinesIntoTheItemLogAndTheRunLog) {
    ClientLogFixture kit;
    kit.LogIn();
    engine::Debug::Log("a plain line");
    engine::Debug::Log("before !add item!: 8 50 1250\n call stack:\n here");
    std::thread([] { engine::Debug::LogWarning("!use item!: 8 1 1249"); }).join();
    engine::Debug::LogError("another line");
    ClientLogFixture::Frame();
    EXPECT_EQ(kit.Read("itemlogs2020_3_5.txt"),
              "before !add item!: 8 50 1250\n call stack:\n here\n!use item!: 8 1 1249\n");
    const std::string run = kit.Read("templogs.txt");
    EXPECT_NE(run.find("a plain line\nanother line\n"), std::string::npos) << run;
    EXPECT_EQ(run.find("item!"), std::string::npos) << run;
}

TEST(ClientLogTest, TheCaptureStartsAFreshRunLogOncePerHost) {
    ClientLogFixture kit;
    engine::Object::DestroyImmediate(kit.root);
    kit.Write("templogs.txt", "an older run\n");
    kit.Write("templogs.zip", "an older zip");
    kit.root = engine::GameObject::Create("AliyunOssController");
    kit.root->AddComponent<AliyunOssController>();
    EXPECT_FALSE(kit.Has("templogs.txt"));
    EXPECT_FALSE(kit.Has("templogs.zip"));
    // A second host is refused and deletes nothing.
    engine::Debug::Log("this run");
    ClientLogFixture::Frame();
    base::SetLogEcho(false);
    engine::GameObject::Create("second")->AddComponent<AliyunOssController>();
    base::SetLogEcho(true);
    EXPECT_NE(kit.Read("templogs.txt").find("this run\n"), std::string::npos);
}

// Both logs remember their files' paths between frames: a new persistent folder or player must
// still take the next lines to the new files.
TEST(ClientLogTest, AfterAFrameTheNextLinesFollowANewFolderAndANewPlayer) {
    ClientLogFixture kit;
    kit.LogIn();
    const std::string first = "OSSLog-517-2020-03-05-14-07.txt";
    AliyunOssController::LogContext("in the first folder");
    engine::Debug::Log("engine line in the first folder");
    ClientLogFixture::Frame();

    testsupport::TempFolder other;
    engine::Paths::SetPersistentDataPath(other.Path());
    AliyunOssController::LogContext("in the second folder");
    engine::Debug::Log("engine line in the second folder");
    ClientLogFixture::Frame();
    kit.players->m_player->m_player_id = 518;
    AliyunOssController::LogContext("of the next player");
    ClientLogFixture::Frame();
    engine::Paths::SetPersistentDataPath(kit.folder.Path());

    EXPECT_EQ(kit.Read(first), "2020-03-05T14:07:09 in the first folder\n");
    const std::string run = kit.Read("templogs.txt");
    EXPECT_NE(run.find("engine line in the first folder"), std::string::npos) << run;
    EXPECT_EQ(run.find("in the second folder"), std::string::npos) << run;
    const auto read = [&](const std::string& name) {
        std::ifstream in(other.File(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read(first), "2020-03-05T14:07:09 in the second folder\n");
    EXPECT_EQ(read("OSSLog-518-2020-03-05-14-07.txt"), "2020-03-05T14:07:09 of the next player\n");
    EXPECT_NE(read("templogs.txt").find("engine line in the second folder"), std::string::npos);
}

// The file's name is kept between frames: a new zone or a new log-in time must still name the
// next lines' file by the log-in time as the zone then shows it.
TEST(ClientLogTest, AfterAFrameTheNextLinesFollowANewZoneAndANewLogInTime) {
    ClientLogFixture kit;
    kit.LogIn();
    AliyunOssController::LogContext("in Beijing");
    ClientLogFixture::Frame();
    {
        testsupport::TimeZoneScope utc("UTC0");
        AliyunOssController::LogContext("in London");
        ClientLogFixture::Frame();
        GameTime::Reset();
        GameTime::SetGameSystemTime(clientlogtest::kLoginTime + 3600);
        AliyunOssController::LogContext("logged in again");
        ClientLogFixture::Frame();
    }
    EXPECT_EQ(kit.Read("OSSLog-517-2020-03-05-14-07.txt"), "2020-03-05T14:07:09 in Beijing\n");
    EXPECT_EQ(kit.Read("OSSLog-517-2020-03-05-06-07.txt"), "2020-03-05T06:07:09 in London\n");
    EXPECT_EQ(kit.Read("OSSLog-517-2020-03-05-07-07.txt"), "2020-03-05T07:07:09 logged in again\n");
}

// The files stay open between frames, yet a file deleted (as an upload deletes the run log),
// renamed away or replaced since the last frame gets the next lines at its path, not the old file.
TEST(ClientLogTest, AFileDeletedRenamedOrReplacedBetweenFramesGetsTheNextLinesAtItsPath) {
    ClientLogFixture kit;
    kit.LogIn();
    const std::string name = "OSSLog-517-2020-03-05-14-07.txt";
    AliyunOssController::LogContext("one");
    engine::Debug::Log("run one");
    ClientLogFixture::Frame();

    std::filesystem::remove(kit.folder.File(name));
    std::filesystem::remove(kit.folder.File("templogs.txt"));
    AliyunOssController::LogContext("two");
    engine::Debug::Log("run two");
    ClientLogFixture::Frame();
    EXPECT_EQ(kit.Read(name), "2020-03-05T14:07:09 two\n");
    EXPECT_EQ(kit.Read("templogs.txt"), "run two\n");

    std::filesystem::rename(kit.folder.File(name), kit.folder.File("moved.txt"));
    kit.Write("templogs.txt", "replaced\n");
    AliyunOssController::LogContext("three");
    engine::Debug::Log("run three");
    ClientLogFixture::Frame();
    EXPECT_EQ(kit.Read(name), "2020-03-05T14:07:09 three\n");
    EXPECT_EQ(kit.Read("moved.txt"), "2020-03-05T14:07:09 two\n");
    EXPECT_EQ(kit.Read("templogs.txt"), "replaced\nrun three\n");
}

// A file that cannot be written: the frame goes on, the lines wait (within the bound, the
// oldest going first with one line counting them), and each stands in the file once in the end.
TEST(ClientLogTest, AnUnwritableFileKeepsTheLinesForALaterFrameAndWritesEachOnce) {
    ClientLogFixture kit;
    kit.LogIn();
    const std::string name = "OSSLog-517-2020-03-05-14-07.txt";
    AliyunOssController::LogContext("written at once");
    ClientLogFixture::Frame();
    // A folder in the file's place refuses the appends.
    std::filesystem::create_directory(kit.folder.File(name + ".tmp"));
    std::filesystem::rename(kit.folder.File(name), kit.folder.File("kept.txt"));
    std::filesystem::rename(kit.folder.File(name + ".tmp"), kit.folder.File(name));
    base::LogCapture log;
    base::SetLogEcho(false);
    for (int i = 0; i < 5; ++i) AliyunOssController::Log("line {0}", i);
    ClientLogFixture::Frame();
    ClientLogFixture::Frame();
    EXPECT_EQ(AliyunOssController::QueuedCount(), 5u);
    AliyunOssController::MaxQueuedLines = 3;
    AliyunOssController::LogContext("line 5");
    ClientLogFixture::Frame();
    AliyunOssController::MaxQueuedLines = 100000;
    base::SetLogEcho(true);
    EXPECT_EQ(AliyunOssController::QueuedCount(), 3u);
    size_t cannotWrite = 0;
    for (const auto& line : log.Lines()) cannotWrite += line.text.find("client log: cannot open") != std::string::npos;
    EXPECT_EQ(cannotWrite, 1u) << "one error for the whole stretch";
    EXPECT_TRUE(log.Contains("client log: 3 oldest lines dropped"));

    std::filesystem::remove(kit.folder.File(name));
    std::filesystem::rename(kit.folder.File("kept.txt"), kit.folder.File(name));
    ClientLogFixture::Frame();
    EXPECT_EQ(kit.Read(name),
              "2020-03-05T14:07:09 written at once\n2020-03-05T14:07:09 line 3\n"
              "2020-03-05T14:07:09 line 4\n2020-03-05T14:07:09 line 5\n");
    EXPECT_EQ(AliyunOssController::QueuedCount(), 0u);
}

// The capture writes each run of lines bound for one file in one write: when the item log cannot
// be written, the run before it stays written and the rest waits, in order, to be written once.
TEST(ClientLogTest, TheCaptureKeepsWhatItsBlockedFileRefusedAndWritesEachLineOnce) {
    ClientLogFixture kit;
    kit.LogIn();
    const std::string items = "itemlogs2020_3_5.txt";
    std::filesystem::create_directory(kit.folder.File(items));
    engine::Debug::Log("run one");
    engine::Debug::Log("run two");
    engine::Debug::Log("!add item!: 8 50 1250");
    engine::Debug::Log("!use item!: 8 1 1249");
    engine::Debug::Log("run three");
    base::SetLogEcho(false);
    ClientLogFixture::Frame();
    ClientLogFixture::Frame();
    base::SetLogEcho(true);
    const std::string before = kit.Read("templogs.txt");
    EXPECT_NE(before.find("run one\nrun two\n"), std::string::npos) << before;
    EXPECT_EQ(before.find("run three"), std::string::npos) << "waits behind the refused item lines: " << before;
    EXPECT_EQ(kit.host->capture().QueuedCount(), 3u);

    std::filesystem::remove(kit.folder.File(items));
    ClientLogFixture::Frame();
    EXPECT_EQ(kit.Read(items), "!add item!: 8 50 1250\n!use item!: 8 1 1249\n");
    const std::string run = kit.Read("templogs.txt");
    EXPECT_EQ(run.find("run one"), run.rfind("run one")) << run;
    EXPECT_NE(run.find("run two\n"), std::string::npos) << run;
    EXPECT_LT(run.find("run two\n"), run.find("run three\n")) << run;
    EXPECT_EQ(run.find("run three"), run.rfind("run three")) << run;
}

TEST(ClientLogTest, PoolThreadsLoggingDuringFlushesLoseAndRepeatNoLine) {
    ClientLogFixture kit;
    kit.LogIn();
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) AliyunOssController::Log("thread {0} line {1}", t, i);
        });
    for (int frame = 0; frame < 50; ++frame) ClientLogFixture::Frame();
    for (std::thread& w : writers) w.join();
    ClientLogFixture::Frame();
    const std::vector<std::string> lines = LinesOf(kit.Read("OSSLog-517-2020-03-05-14-07.txt"));
    EXPECT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
    // Each thread's lines in its own order.
    std::vector<int> next(kThreads, 0);
    for (const std::string& line : lines) {
        int t = 0, i = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "2020-03-05T14:07:09 thread %d line %d", &t, &i), 2) << line;
        EXPECT_EQ(i, next[static_cast<size_t>(t)]++);
    }
}

}  // namespace
