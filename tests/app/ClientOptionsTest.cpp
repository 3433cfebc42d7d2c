/*
 * Checks how the client's command line becomes options and how the storage accounts are loaded
 * from a file. Accepted command lines are read back field by field; refused ones sit in a table
 * beside a piece of the message each must give. Options that name an existing folder or file are
 * fed from the sample data or a temporary folder. The account loader writes into static fields
 * shared by the whole process, so the last test empties them when it is done.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/ClientOptions.h"
#include "services/log/AliyunOssController.h"
#include "support/TempFolder.h"

namespace {

// Takes the source root from CLIENT_SOURCE_DIR, or the current directory when the variable is
// unset, so without it the tests must run from the folder that holds data/sample. The path has to
// exist, because --data and --save refuse a folder that is not there.
std::string SampleDataFolder() {
    const char* root = std::getenv("CLIENT_SOURCE_DIR");
    return std::string(root ? root : ".") + "/data/sample";
}

}  // namespace

TEST(ClientOptions, GoodCommandLines) {
    EXPECT_EQ(ParseClientOptions({})->frames, 300);
    auto r = ParseClientOptions({"--frames", "12", "--data", SampleDataFolder()});
    ASSERT_TRUE(r.Ok()) << r.Error();
    EXPECT_EQ(r->frames, 12);
    EXPECT_EQ(r->dataFolder, SampleDataFolder());
    // Zero is a valid frame count; the refused range starts below it, at -1.
    EXPECT_EQ(ParseClientOptions({"--frames=0"})->frames, 0);
    EXPECT_TRUE(ParseClientOptions({"--help"})->help);
    EXPECT_EQ(ParseClientOptions({})->channel, 10);
    EXPECT_FALSE(ParseClientOptions({})->startup);
    auto boot = ParseClientOptions({"--startup", "--channel", "1"});
    ASSERT_TRUE(boot.Ok()) << boot.Error();
    EXPECT_TRUE(boot->startup);
    EXPECT_EQ(boot->channel, 1);
    // 1, 10 and 11 pass while 0, 2 and 12 are refused, so the channel is checked against certain
    // numbers and not just a range from 1 to 11.
    EXPECT_EQ(ParseClientOptions({"--channel=11"})->channel, 11);
    EXPECT_EQ(ParseClientOptions({"--save", SampleDataFolder()})->saveFolder, SampleDataFolder());
    auto run = ParseClientOptions(
        {"--enter", "--server", "127.0.0.1:9320", "--language=en", "--address-service", "http://127.0.0.1:9321/ip"});
    ASSERT_TRUE(run.Ok()) << run.Error();
    EXPECT_EQ(run->addressService, "http://127.0.0.1:9321/ip");
    EXPECT_TRUE(run->enter);
    EXPECT_EQ(run->server, "127.0.0.1:9320");
    EXPECT_EQ(run->language, "en");
    EXPECT_FALSE(run->boot);
    EXPECT_EQ(run->timeout, 60);
    auto toEnd = ParseClientOptions({"--boot", "--timeout", "8"});
    ASSERT_TRUE(toEnd.Ok()) << toEnd.Error();
    EXPECT_TRUE(toEnd->boot);
    EXPECT_EQ(toEnd->timeout, 8);
    // framesGiven tells a typed frame count from the default of 300, which the frames field alone
    // cannot show.
    EXPECT_FALSE(toEnd->framesGiven);
    // A bare --gm takes the next argument whatever it looks like. Here the third one swallows
    // "--frames" as its console line, and only "--frames=3" after it sets the frame count. "--gm="
    // keeps an empty line, so the list has three entries in the order typed.
    auto gm = ParseClientOptions({"--boot", "--gm", "AddGold 5", "--gm=", "--gm", "--frames", "--frames=3"});
    ASSERT_TRUE(gm.Ok()) << gm.Error();
    EXPECT_EQ(gm->gm, (std::vector<std::string>{"AddGold 5", "", "--frames"}));
    EXPECT_TRUE(gm->framesGiven);
    EXPECT_EQ(gm->frames, 3);
    EXPECT_FALSE(ParseClientOptions({})->fixedClock);
    // The --save-battle folder is taken as text: runs/a need not exist, unlike the folder of
    // --save.
    auto kept = ParseClientOptions({"--boot", "--battle", "--fixed-clock", "--save-battle", "runs/a"});
    ASSERT_TRUE(kept.Ok()) << kept.Error();
    EXPECT_TRUE(kept->fixedClock);
    EXPECT_EQ(kept->saveBattle, "runs/a");
    auto play = ParseClientOptions({"--boot", "--play"});
    ASSERT_TRUE(play.Ok()) << play.Error();
    EXPECT_TRUE(play->play);
    EXPECT_TRUE(play->script.empty());
    // The script only has to be an existing file at this point. A JSON file passes, so its content
    // is not judged while parsing.
    const std::string script = SampleDataFolder() + "/server_conf.json";
    auto scripted = ParseClientOptions({"--boot", "--play", "--script", script});
    ASSERT_TRUE(scripted.Ok()) << scripted.Error();
    EXPECT_EQ(scripted->script, script);
    EXPECT_FALSE(scripted->traceRequests);
    auto traced = ParseClientOptions({"--boot", "--play", "--trace-requests"});
    ASSERT_TRUE(traced.Ok()) << traced.Error();
    EXPECT_TRUE(traced->traceRequests);
    EXPECT_FALSE(gm->autoPlay);
    auto played = ParseClientOptions({"--boot", "--gm", "Pve 101", "--auto"});
    ASSERT_TRUE(played.Ok()) << played.Error();
    EXPECT_TRUE(played->autoPlay);
    auto state = ParseClientOptions({"--boot", "--pvp", "--pvp-state", "end.txt"});
    ASSERT_TRUE(state.Ok()) << state.Error();
    EXPECT_EQ(state->pvpState, "end.txt");
}

// Each command line must fail with its own reason, matched by a fragment so that the rest of the
// wording can change.
TEST(ClientOptions, BadCommandLinesSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Near pairs keep the reasons apart: "--frames" has no value at all, while "--frames=" has an
    // empty one that is not a whole number. 99999999999 is all digits but too large for a 32-bit
    // integer. The timeouts 0 and 3601 lie just outside the limits, and the later rows cover
    // options that need or exclude one another.
    const Case cases[] = {
        {{"--frames"}, "needs a value"},
        {{"--frames", "-1"}, "whole number"},
        {{"--frames", "12x"}, "whole number"},
        {{"--frames", "99999999999"}, "whole number"},
        {{"--frames="}, "whole number"},
        {{"--data", "/no/such/folder"}, "not a directory"},
        {{"--speed", "2"}, "unknown option '--speed'"},
        {{"extra"}, "unknown option"},
        {{"--help=yes"}, "takes no value"},
        {{"--startup=1"}, "takes no value"},
        {{"--save", "/no/such/folder"}, "save folder '/no/such/folder' is not a directory"},
        {{"--channel", "2"}, "channel number"},
        {{"--channel", "0"}, "channel number"},
        {{"--channel", "12"}, "channel number"},
        {{"--channel", "ten"}, "channel number"},
        {{"--server", "127.0.0.1"}, "HOST:PORT"},
        {{"--server", "h:70000"}, "HOST:PORT"},
        {{"--language", "xx"}, "language code"},
        {{"--enter=1"}, "takes no value"},
        {{"--boot=1"}, "takes no value"},
        {{"--timeout", "0"}, "seconds from 1 to 3600"},
        {{"--timeout", "3601"}, "seconds from 1 to 3600"},
        {{"--timeout"}, "needs a value"},
        {{"--gm", "AddGold 5"}, "needs --boot"},
        {{"--boot", "--battle", "--gm", "AddGold 5"}, "do not go together"},
        {{"--boot", "--gm", "AddGold \xFF"}, "UTF-8"},
        {{"--boot", "--gm"}, "needs a value"},
        {{"--pvp"}, "needs --boot"},
        {{"--boot", "--battle", "--pvp"}, "goes with neither"},
        {{"--boot", "--pvp", "--pvp-quit-at", "0"}, "logic frame from 1"},
        {{"--boot", "--pvp-quit-at", "450"}, "needs --pvp"},
        {{"--boot", "--save-battle", "runs/a"}, "needs --battle or --pvp"},
        {{"--boot", "--battle", "--save-battle="}, "needs a folder"},
        {{"--fixed-clock=1"}, "takes no value"},
        {{"--play"}, "needs --boot"},
        {{"--boot", "--play", "--battle"}, "goes with none of"},
        {{"--boot", "--play", "--pvp"}, "goes with none of"},
        {{"--boot", "--play", "--gm", "AddGold 5"}, "goes with none of"},
        {{"--play=1"}, "takes no value"},
        {{"--boot", "--script", SampleDataFolder() + "/server_conf.json"}, "needs --play"},
        {{"--boot", "--play", "--script", "/no/such/file"}, "needs a file"},
        {{"--boot", "--trace-requests"}, "option --trace-requests needs --play"},
        {{"--boot", "--play", "--script", SampleDataFolder()}, "needs a file"},
        {{"--boot", "--pvp-state", "end.txt"}, "needs --pvp"},
        {{"--boot", "--pvp", "--pvp-state="}, "needs a file name"},
        {{"--boot", "--auto"}, "needs --gm"},
        {{"--address-service", "file:///etc/passwd"}, "http:// or https://"},
        {{"--address-service", ""}, "http:// or https://"},
    };
    for (const Case& c : cases) {
        auto r = ParseClientOptions(c.args);
        // The first argument labels a failure, so a case needs at least one.
        EXPECT_FALSE(r.Ok()) << c.args[0];
        EXPECT_NE(r.Error().find(c.says), std::string::npos) << r.Error();
    }
}

// The storage accounts come from a file named on the command line; an error never quotes a value.
TEST(ClientOptions, StoreAccountsFromTheirFile) {
    testsupport::TempFolder folder;
    const std::string file = folder.File("accounts.json");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read. The second account gives only its endPoint, to show that absent
    // fields load as empty.
    std::ofstream(file) << R"({"KelpraAccoutInfo": {"endPoint": "https://store.example", "accessKeyId": "KID",
        "accessKeySecret": "SECRET-1", "bucketName": "logs"}, "FeskAccountInfo": {"endPoint": "upload.example"}})";
    auto r = ParseClientOptions({"--store-accounts", file});
    ASSERT_TRUE(r.Ok()) << r.Error();
    EXPECT_EQ(r->storeAccounts, file);
    EXPECT_FALSE(ParseClientOptions({"--store-accounts", folder.Path()}).Ok());
    // Parsing hands back the path; this call fills the static accounts checked below.
    ASSERT_TRUE(LoadStoreAccounts(file).Ok());
    EXPECT_EQ(AliyunOssController::KelpraAccoutInfo.accessKeySecret, "SECRET-1");
    EXPECT_EQ(AliyunOssController::KelpraAccoutInfo.bucketName, "logs");
    EXPECT_EQ(AliyunOssController::FeskAccountInfo.endPoint, "upload.example");
    EXPECT_TRUE(AliyunOssController::FeskAccountInfo.accessKeySecret.empty());

    // Four ways to fail: text cut off inside a string, a list where a string belongs, a list at
    // the top level, and a number too large for a double. Each holds the marker SECRET, so an
    // error that quotes the text around the fault is caught by the search below.
    for (const char* broken : {R"({"KelpraAccoutInfo": {"accessKeySecret": "SECRET-2)",
                               R"({"KelpraAccoutInfo": {"accessKeySecret": ["SECRET-3"]}})", R"(["SECRET-4"])",
                               R"({"KelpraAccoutInfo": {"accessKeySecret": "SECRET-5", "n": 1e999999}})"}) {
        // Opening the stream truncates the file, so each broken text fully replaces the one
        // before.
        std::ofstream(file) << broken;
        const base::Status loaded = LoadStoreAccounts(file);
        ASSERT_FALSE(loaded.Ok()) << broken;
        EXPECT_EQ(loaded.Error().find("SECRET"), std::string::npos) << loaded.Error();
    }
    // The value from the good load must survive all four failures. The last broken text has a
    // well-formed secret ahead of its bad number, so a loader that stored fields as it read them
    // would show here.
    EXPECT_EQ(AliyunOssController::KelpraAccoutInfo.accessKeySecret, "SECRET-1") << "a broken file changes nothing";
    // The accounts outlive the test, so they are emptied for whatever runs next in this process.
    AliyunOssController::KelpraAccoutInfo = {};
    AliyunOssController::FeskAccountInfo = {};
}
