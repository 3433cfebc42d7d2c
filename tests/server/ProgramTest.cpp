// tools/testserver as a child process: it prints its addresses, answers a check and a log-in,
// and stops cleanly on SIGTERM; bad arguments and a missing data folder are clear errors.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <asio.hpp>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "core/GameTime.h"
#include "core/Setting.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "net/NetConnection.h"
#include "protocol/meta/account.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;

// Resolves rel against CLIENT_SOURCE_DIR, or against the working directory when that is unset:
// "data/sample/player/new.json" then becomes "./data/sample/player/new.json".
std::string Source(const std::string& rel) {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/" + rel;
}

// A running child whose standard output is read line by line.
struct Child {
    // Only standard output goes through the pipe; the child's standard error stays that of the
    // test. If the pipe or the fork fails, pid is -1 and no child runs, so a test has to see a
    // positive pid or a first line before it relies on the child.
    explicit Child(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(fds[1], 1);
            close(fds[0]);
            close(fds[1]);
            // execv wants writable, null-ended char pointers, so the arguments are copied into
            // strings that stay alive until the call; argv only points into prog and copy. The
            // closing nullptr marks the end of the list.
            std::vector<char*> argv;
            std::string prog = TESTSERVER_BIN;
            argv.push_back(prog.data());
            std::vector<std::string> copy = args;
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(prog.c_str(), argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and the stdio buffers
            // inherited from the test process, which would otherwise run or be printed a second
            // time.
            _exit(127);
        }
        // The parent has to give up its copy of the write end. With it open, read would never
        // report the end of the stream after the child exits, and Line would sit out its whole
        // time-out.
        close(fds[1]);
        out = fds[0];
    }
    ~Child() {
        // Stop sets pid to -1 once it has reaped the child, so this acts only on one still to be
        // collected, for example after an ASSERT left the test early. SIGKILL cannot be caught, so
        // the waitpid after it does not hang on a child that ignores signals.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (out >= 0) close(out);
    }
    // The next line, or "" after the time-out or at the end.
    std::string Line(std::chrono::milliseconds limit = 10s) {
        // The end is fixed once, so the limit covers the whole call: output that trickles in
        // without a newline does not start the wait again.
        const auto end = std::chrono::steady_clock::now() + limit;
        for (;;) {
            // The buffer is searched before the pipe, because one read can bring several lines. If
            // "game ...\nweb ...\n" arrives together, the first call returns the game line and the
            // second finds the web line without polling.
            if (size_t nl = buffer.find('\n'); nl != std::string::npos) {
                std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return "";
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return "";
            char buf[512];
            ssize_t n = read(out, buf, sizeof buf);
            // Zero is the end of the stream, a negative value an error. Text after the last
            // newline stays in buffer and is not returned as a line.
            if (n <= 0) return "";
            buffer.append(buf, static_cast<size_t>(n));
        }
    }
    // The exit status after a signal; -1 if it did not exit within the limit.
    int Stop(int sig) {
        // Needs a child that is still running and not yet reaped, since kill gives a pid of -1 a
        // wider meaning than one process.
        kill(pid, sig);
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            // With WNOHANG, waitpid returns 0 at once while the child runs, so the loop can keep
            // its own 10 s limit and sleep between looks.
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // A reaped pid may be given to another process, so it is forgotten here and the
                // destructor sends it nothing. out stays open for the last lines.
                pid = -1;
                // A child ended by the signal itself gives -1, not 0. A test that expects 0
                // therefore shows that the program caught the signal and left by a normal exit.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(5ms);
        }
        // pid is kept here, so the destructor still kills and collects the child.
        return -1;
    }

    pid_t pid = -1;
    int out = -1;
    std::string buffer;
};

// Returns only the body; the status line and headers are dropped, and a reply without a blank line
// gives "". The loop ends when the server closes the connection. A failed connect or write throws,
// while a read error just ends the loop with what has arrived.
std::string HttpGet(uint16_t port, const std::string& target) {
    asio::io_context io;
    asio::ip::tcp::socket sock(io);
    sock.connect({asio::ip::make_address("127.0.0.1"), port});
    const std::string req = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    asio::write(sock, asio::buffer(req));
    std::string all;
    std::error_code ec;
    char buf[4096];
    for (;;) {
        size_t n = sock.read_some(asio::buffer(buf), ec);
        if (ec) break;
        all.append(buf, n);
    }
    const size_t head = all.find("\r\n\r\n");
    return head == std::string::npos ? "" : all.substr(head + 4);
}

TEST(TestServerProgram, ItAnswersACheckAndALogInAndExitsZeroOnSigterm) {
    engine::Engine eng(std::make_shared<engine::ManualClock>());
    GameTime::SetGameSystemTime(1700000000);
    // Port 0 is no port to connect to, so the test takes the real ones from the two lines the
    // child prints, game first and web second.
    Child child({"--port", "0", "--data", SAMPLE_DATA_DIR, "--new-player", Source("data/sample/player/sample.json")});
    ASSERT_GT(child.pid, 0);
    const std::string game = child.Line();
    const std::string web = child.Line();
    ASSERT_TRUE(game.starts_with("game 127.0.0.1:")) << game;
    ASSERT_TRUE(web.starts_with("web http://127.0.0.1:")) << web;
    const uint16_t gamePort = static_cast<uint16_t>(std::stoi(game.substr(game.rfind(':') + 1)));
    const uint16_t webPort = static_cast<uint16_t>(std::stoi(web.substr(web.rfind(':') + 1)));

    auto check = nlohmann::json::parse(HttpGet(webPort, "/check?client_ver=1.0.1.26&data_ver=1.0.0.1&lang=en"));
    EXPECT_EQ(check["code"], 0);

    {
        // The connection lives in its own block, so it is closed and destroyed before the server
        // is told to stop.
        NetConnection conn;
        std::vector<std::vector<uint8_t>> got3, got2;
        conn.RegisterHandler(3, [&](const netconn::Incoming& in) { got3.push_back(in.record->encode()); });
        conn.RegisterHandler(2, [&](const netconn::Incoming& in) { got2.push_back(in.record->encode()); });
        conn.Start("127.0.0.1", gamePort);
        // Drives the connection by calling Update until the condition holds or 10 s pass. The
        // result is done() asked once more, not whether time ran out, so a reply that came with
        // the last Update still counts.
        auto pump = [&](auto done) {
            const auto end = std::chrono::steady_clock::now() + 10s;
            while (std::chrono::steady_clock::now() < end && !done()) {
                conn.Update();
                std::this_thread::sleep_for(1ms);
            }
            return done();
        };
        SprotoType::CreateAccount::request ca;
        conn.SendToServer(&ca, 3);
        ASSERT_TRUE(pump([&] { return got3.size() == 1; }));
        // The log-in can only be filled in from this reply: its uid, as text, is the account id
        // and its check_string is the token. That is why the first pump must succeed before the
        // second request is built.
        SprotoType::CreateAccount::response made(got3[0]);
        SprotoType::Login::request login;
        login.account_type(0);
        login.account_id(std::to_string(made.uid()));
        login.token(made.check_string());
        conn.SendToServer(&login, 2);
        ASSERT_TRUE(pump([&] { return got2.size() == 1; }));
        SprotoType::Login::response ok(got2[0]);
        EXPECT_EQ(ok.errcode(), 0);
        EXPECT_EQ(ok.uid(), 1001);
        conn.Close();
    }
    EXPECT_EQ(child.Stop(SIGTERM), 0);
    // What the child wrote before exiting remains in the pipe, so it can be read after Stop. Line
    // returns the next unread line, so this also shows that nothing was printed between the web
    // line and this one.
    EXPECT_EQ(child.Line(2s), "stopped on SIGTERM");
    Setting::ResetDefaults();
}

TEST(TestServerProgram, ItsCheckNamesTheLoginNoticeOnlyWhenAsked) {
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "--login-notice" : "without");
        std::vector<std::string> args = {"--port", "0", "--data", SAMPLE_DATA_DIR};
        if (asked) args.push_back("--login-notice");
        Child child(args);
        ASSERT_TRUE(child.Line().starts_with("game ")) << "it started";
        const std::string web = child.Line();
        ASSERT_TRUE(web.starts_with("web http://127.0.0.1:")) << web;
        const uint16_t webPort = static_cast<uint16_t>(std::stoi(web.substr(web.rfind(':') + 1)));
        auto check = nlohmann::json::parse(HttpGet(webPort, "/check?client_ver=1.0.1.26&data_ver=1.0.0.1&lang=en"));
        EXPECT_EQ(check["code"], 0);
        // value gives "" when the reply has no "notice" member, so a missing notice and an empty
        // one both pass when none was asked for.
        const std::string notice = check.value("notice", std::string());
        EXPECT_EQ(notice, asked ? web.substr(4) + "/notice/" : "");
        // The address it names serves the notices' list.
        if (asked) {
            EXPECT_TRUE(nlohmann::json::parse(HttpGet(webPort, "/notice/index.json")).is_array());
        }
        EXPECT_EQ(child.Stop(SIGTERM), 0);
    }
}

TEST(TestServerProgram, SigintStopsItToo) {
    Child child({"--port", "0", "--data", SAMPLE_DATA_DIR, "--new-player", Source("data/sample/player/new.json")});
    // Both lines are awaited before the signal. Sent too early, SIGINT could meet its default
    // action, end the child by signal and make Stop return -1.
    ASSERT_TRUE(child.Line().starts_with("game ")) << "it started";
    ASSERT_TRUE(child.Line().starts_with("web "));
    EXPECT_EQ(child.Stop(SIGINT), 0);
}

TEST(TestServerProgram, BadArgumentsAndMissingFilesAreClearErrors) {
    // error is a fragment looked for in the program's standard error, not the whole message. In
    // the table, exit code 2 goes with an argument that is refused and 1 with a file or folder
    // that cannot be used.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string error;
    };
    const std::string player = Source("data/sample/player/new.json");
    // A template whose answers name a member the reply has not: the start stops at it.
    testsupport::TempFolder folder;
    const std::string badAnswers = folder.File("bad.json");
    {
        // The inner block closes the stream, so the text is on disk before a child opens the file.
        // The same holds for the two files below.
        std::ofstream out(badAnswers);
        out << R"({"player": {}, "answers": {"goods": [{"goods_id": 101, "items": [{"id": 5, "colour": 1}]}]}})";
    }
    const std::string badReview = folder.File("review.json");
    {
        std::ofstream out(badReview);
        // "short" has 5 letters where the expected message asks for 16.
        out << R"({"ReviewCheckString": "short", "AccessCodes": []})";
    }
    const std::string badPlayers = folder.File("players.json");
    {
        std::ofstream out(badPlayers);
        out << "{not json";
    }
    const Case cases[] = {
        {{"--bogus"}, 2, "unknown option \"--bogus\""},
        {{"--days", "x"}, 2, "is not a number of days"},
        {{"--pvp-tick", "0"}, 2, "is not a time in ms"},
        {{"--port", "0", "--data", SAMPLE_DATA_DIR, "--new-player", player, "--players", badPlayers},
         1,
         badPlayers + ": not JSON"},
        {{"--port", "0", "--data", SAMPLE_DATA_DIR, "--new-player", player, "--review-accounts", badReview},
         1,
         badReview + ": \"ReviewCheckString\" is not 16 lower-case letters"},
        {{"--port", "0", "--data", SAMPLE_DATA_DIR, "--new-player", player, "--review-accounts",
          "/nonexistent/dev.json"},
         1,
         "/nonexistent/dev.json"},
        {{"--port"}, 2, "--port needs a value"},
        {{"--port", "70000"}, 2, "is not a port"},
        {{"--port", "x1"}, 2, "is not a port"},
        {{"--records", "-1"}, 2, "is not a count"},
        {{"--port", "0", "--new-player", player, "--data", "/nonexistent/sample"},
         1,
         "/nonexistent/sample/data_list.dat"},
        {{"--port", "0", "--data", SAMPLE_DATA_DIR, "--new-player", "/nonexistent/new.json"},
         1,
         "/nonexistent/new.json"},
        {{"--port", "0", "--data", SAMPLE_DATA_DIR, "--new-player", badAnswers},
         1,
         badAnswers + "\": answers.goods[0].items[0].colour: no such field"},
    };
    for (const Case& c : cases) {
        auto run = testsupport::RunProgram(TESTSERVER_BIN, c.args, {.addressSpace = 0, .hangSeconds = 30});
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    }
    // Help is no error: it exits with 0 and its text is expected on standard output, unlike the
    // messages above.
    auto help = testsupport::RunProgram(TESTSERVER_BIN, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: testserver"), std::string::npos);
    EXPECT_NE(help.out.find("--records N"), std::string::npos);
}

}  // namespace
