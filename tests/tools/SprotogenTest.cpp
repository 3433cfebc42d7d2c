// sprotogen as a program: the client's schemas with a message whose tag is taken end the build with
// one line naming both messages and write nothing; a marked field gets its log form; the dispatch
// manifest gives a handler header per manager or stops at its bad line, and the test server's
// typed answers.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

void PutFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::trunc) << text;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The client's schema files copied under root/protocol, as the build passes them.
std::vector<std::string> CopyClientSchemas(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator("protocol")) {
        if (e.path().extension() != ".sproto") continue;
        fs::path to = root / e.path();
        fs::create_directories(to.parent_path());
        fs::copy_file(e.path(), to);
        files.push_back(to.string());
    }
    return files;
}

}  // namespace

TEST(SprotogenProgram, ARepeatedMessageTagStopsTheBuildNamingBothMessages) {
    testsupport::TempFolder dir;
    fs::path root = dir.File("src");
    std::vector<std::string> args = {"--root", root.string(), "--out", dir.File("out"), "--set", "protocol"};
    std::vector<std::string> schemas = CopyClientSchemas(root);
    ASSERT_FALSE(schemas.empty());
    PutFile(root / "protocol/meta/newer.sproto", "# a newer message\n\nProfileLoad 100 {\n\trequest {\n\t}\n}\n");
    args.insert(args.end(), schemas.begin(), schemas.end());
    args.push_back((root / "protocol/meta/newer.sproto").string());

    auto run = testsupport::RunProgram(SPROTOGEN_BIN, args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("LoadPlayer (protocol/meta/profile.sproto:"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("ProfileLoad both have tag 100"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("protocol/meta/newer.sproto:3"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.File("out")));

    // Without the newcomer the same files build.
    args.pop_back();
    run = testsupport::RunProgram(SPROTOGEN_BIN, args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(dir.File("out/protocol/meta/account.cpp")));
}

TEST(SprotogenProgram, AMarkedFieldGetsALogFormAndAStrayMarkerIsRefused) {
    testsupport::TempFolder dir;
    fs::path root = dir.File("src");
    PutFile(root / "set/keys.sproto",
            ".Key {\n\tid 1 : integer\n\tsecret 2 : string\t# @secret\n}\n.Open {\n\tid 1 : integer\n}\n");
    auto run = testsupport::RunProgram(SPROTOGEN_BIN, {"--root", root.string(), "--out", dir.File("out"), "--set",
                                                       "set", (root / "set/keys.sproto").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::string source = Read(dir.File("out/set/keys.cpp"));
    EXPECT_NE(source.find("std::string Key::LogForm() const"), std::string::npos);
    EXPECT_EQ(source.find("std::string Open::LogForm() const"), std::string::npos);
    EXPECT_NE(Read(dir.File("out/set/keys.h")).find("std::string LogForm() const override;"), std::string::npos);

    PutFile(root / "set/keys.sproto", ".Key {\n\t# @secret\n\tsecret 2 : string\n}\n");
    run = testsupport::RunProgram(SPROTOGEN_BIN, {"--root", root.string(), "--out", dir.File("out2"), "--set", "set",
                                                  (root / "set/keys.sproto").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "sprotogen: set/keys.sproto:2: @secret must stand on the line of the field it marks\n");
}

// The client's manifest with the client's schemas writes the dispatch, one handler header per
// manager; a manifest line that cannot be dispatched ends the run with that line named and writes
// nothing, and a manager that leaves the manifest takes its header with it.
TEST(SprotogenProgram, TheDispatchManifestWritesAHeaderPerManagerOrStopsAtItsBadLine) {
    testsupport::TempFolder dir;
    fs::path root = dir.File("src");
    std::vector<std::string> schemas = CopyClientSchemas(root);
    fs::copy_file("protocol/dispatch.txt", root / "protocol/dispatch.txt");
    auto args = [&](const std::string& out) {
        std::vector<std::string> a = {
            "--root",         root.string(), "--out",      dir.File(out),
            "--set",          "protocol",    "--dispatch", (root / "protocol/dispatch.txt").string(),
            "--dispatch-out", "net/dispatch"};
        a.insert(a.end(), schemas.begin(), schemas.end());
        return a;
    };
    auto run = testsupport::RunProgram(SPROTOGEN_BIN, args("out"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string players = Read(dir.File("out/net/dispatch/PlayerSystemHandlers.h"));
    EXPECT_NE(players.find("virtual void SCLoadPlayer(const ::SprotoType::LoadPlayer::response&) {}"),
              std::string::npos);
    EXPECT_NE(Read(dir.File("out/net/dispatch/DispatchTable.cpp")).find("{1550, \"GetAppsFlyerEvents\""),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir.File("out/protocol/meta/account.h"))) << "the records are the other run's";

    const std::string manifest = Read((root / "protocol/dispatch.txt").string());
    PutFile(root / "protocol/dispatch.txt", manifest + "9999 PlayerSystem SCNoSuchMessage push\n");
    run = testsupport::RunProgram(SPROTOGEN_BIN, args("out2"));
    EXPECT_EQ(run.exitCode, 1);
    const size_t lines = static_cast<size_t>(std::count(manifest.begin(), manifest.end(), '\n'));
    EXPECT_EQ(run.err, "sprotogen: protocol/dispatch.txt:" + std::to_string(lines + 1) +
                           ": no message of the schemas has tag 9999\n");
    EXPECT_FALSE(fs::exists(dir.File("out2")));

    std::string withoutGm;
    std::istringstream in(manifest);
    for (std::string line; std::getline(in, line);)
        if (line.find("GMSystem") == std::string::npos) withoutGm += line + "\n";
    PutFile(root / "protocol/dispatch.txt", withoutGm);
    ASSERT_TRUE(fs::exists(dir.File("out/net/dispatch/GMSystemHandlers.h")));
    run = testsupport::RunProgram(SPROTOGEN_BIN, args("out"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_FALSE(fs::exists(dir.File("out/net/dispatch/GMSystemHandlers.h")));
    EXPECT_TRUE(fs::exists(dir.File("out/net/dispatch/PlayerSystemHandlers.h")));
}

// The same manifest and schemas give the test server one typed answer per message a client sends:
// the manifest's pushes have none, a message without a response or whose response has no fields
// returns nothing, and a row per message by tag.
TEST(SprotogenProgram, TheAnswersAreOnePerMessageAClientSendsWithTheirTypedSignatures) {
    testsupport::TempFolder dir;
    fs::path root = dir.File("src");
    std::vector<std::string> args = {
        "--root",        root.string(),   "--out",      dir.File("out"),
        "--set",         "protocol",      "--dispatch", (root / "protocol/dispatch.txt").string(),
        "--answers-out", "server/answers"};
    std::vector<std::string> schemas = CopyClientSchemas(root);
    fs::copy_file("protocol/dispatch.txt", root / "protocol/dispatch.txt");
    args.insert(args.end(), schemas.begin(), schemas.end());
    auto run = testsupport::RunProgram(SPROTOGEN_BIN, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string header = Read(dir.File("out/server/answers/Answers.h"));
    for (const char* member :
         {"std::function<::SprotoType::ForgeWeapon::response(const Request&, const "
          "::SprotoType::ForgeWeapon::request&)> ForgeWeapon;",
          "std::function<void(const Request&, const ::SprotoType::UpgradeTech::request&)> UpgradeTech;",
          "std::function<void(const Request&, const ::SprotoType::AchUpdate::request&)> AchUpdate;",
          "std::function<::SprotoType::InvadeReborn::response(const Request&)> InvadeReborn;"})
        EXPECT_NE(header.find(member), std::string::npos) << member;
    EXPECT_EQ(header.find("> MailNotify;"), std::string::npos) << "a push of the manifest";
    EXPECT_NE(header.find("struct AnswerSlot<::SprotoType::ForgeWeapon>"), std::string::npos);
    const std::string rows = Read(dir.File("out/server/answers/Answers.cpp"));
    EXPECT_NE(rows.find("{1, \"CheckVersion\", true, true, &BindAnswer1},"), std::string::npos);
    EXPECT_LT(rows.find("{1, \"CheckVersion\""), rows.find("{2, \"Login\""));
    EXPECT_FALSE(fs::exists(dir.File("out/net/dispatch"))) << "the dispatch is the other run's";
}
