// The two client programs of one build: the developer program starts with a launcher scene when
// asked (the launcher then holds the start-up until it is left); the release program has no
// developer scene, neither linked nor registered.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ClientPrograms, OnlyTheDeveloperProgramStartsWithALauncherScene) {
    struct Case {
        const char* program;
        std::string scene;
        int exitCode;
        std::string printed;
    };
    for (const Case& c :
         std::vector<Case>{{CLIENT_BIN, "launch", 0, "client: stage machine not started"},
                           {CLIENT_BIN, "launch_id", 0, "client: stage machine not started"},
                           {CLIENT_BIN, "test", 2, "this program has no scene \"test\""},
                           {CLIENT_RELEASE_BIN, "launch", 2, "this program has no scene \"launch\""},
                           {CLIENT_RELEASE_BIN, "launch_id", 2, "this program has no scene \"launch_id\""},
                           {CLIENT_RELEASE_BIN, "", 0, "client: stage machine waiting at stage"}}) {
        SCOPED_TRACE(std::string(c.program) + " " + c.scene);
        std::vector<std::string> args = {"--startup", "--channel", "1", "--frames", "45", "--data", SAMPLE_DATA_DIR};
        if (!c.scene.empty()) args.insert(args.end(), {"--scene", c.scene});
        testsupport::ProgramRun run = testsupport::RunProgram(c.program, args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        EXPECT_NE((run.out + run.err).find(c.printed), std::string::npos) << run.out << run.err;
    }
}

TEST(ClientPrograms, TheReleaseProgramCarriesNoneOfTheDeveloperScenes) {
    std::string developer = ReadBytes(CLIENT_BIN);
    const std::string release = ReadBytes(CLIENT_RELEASE_BIN);
    ASSERT_FALSE(release.empty());
#ifdef DEVTOOLS_SCENES_LIB
    // Shared libraries: the developer program needs the scenes' library, the release one does not.
    EXPECT_NE(developer.find(DEVTOOLS_SCENES_SONAME), std::string::npos);
    EXPECT_EQ(release.find(DEVTOOLS_SCENES_SONAME), std::string::npos);
    developer += ReadBytes(DEVTOOLS_SCENES_LIB);
#endif
    // The developer program holds each of them: the search finds what is there. ("TestSimulation"
    // is not searched: the release console panel names it, to switch it off when one is there.)
    for (const char* mark :
         {"LaunchIdController", "LaunchController", "launch_id", "TestFun", "TestFly", "CheckEnable", "LoadExamples",
          "TestLoadTemplate", "TestPoolManager", "TestLocalSave", "UITest", "ReviewCheckString", "AccessCodes"}) {
        SCOPED_TRACE(mark);
        EXPECT_NE(developer.find(mark), std::string::npos);
        EXPECT_EQ(release.find(mark), std::string::npos);
    }
}

}  // namespace
