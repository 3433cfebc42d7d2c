// The table-file load test on a package folder of the test's own: the sample "Config.bin" reads
// without a line; a missing, empty, foreign-header or broken file logs why.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "config/Lzf.h"
#include "devtools/scenes/LauncherScenes.h"
#include "devtools/scenes/TestLoadTemplate.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "support/TempFolder.h"
#include "support/ui/PanelKit.h"

namespace {

class TableLoadTest : public ::testing::Test {
protected:
    TableLoadTest() {
        engine::Paths::SetStreamingAssetsPath(package.Path());
        devscenes::RegisterDeveloperScenes();
    }
    void Write(const std::vector<uint8_t>& bytes) {
        std::ofstream out(package.File(TestLoadTemplate::kFileName), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Places the component and waits for its file read; the error lines it wrote.
    std::vector<std::string> Run() {
        base::LogCapture log;
        auto* loader = dynamic_cast<TestLoadTemplate*>(
            engine::ComponentRegistry::Add(*engine::GameObject::Create("Loader"), "TestLoadTemplate"));
        EXPECT_NE(loader, nullptr);
        // The file is read on a worker: frames until the routine has ended.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (loader && !loader->done() && std::chrono::steady_clock::now() < limit) {
            kit.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(loader && loader->done());
        std::vector<std::string> errors;
        for (const auto& line : log.Lines())
            if (line.level == base::LogLevel::Error) errors.push_back(line.text);
        return errors;
    }

    testsupport::TempFolder package;
    testsupport::PanelKit kit;
};

TEST_F(TableLoadTest, ThePackagesTableFileReadsWhole) {
    std::filesystem::copy_file(std::filesystem::path(SAMPLE_DATA_DIR) / "Config.bin",
                               package.File(TestLoadTemplate::kFileName));
    EXPECT_EQ(Run(), std::vector<std::string>{});
}

TEST_F(TableLoadTest, AFileItCannotReadLogsTheReason) {
    // A well-formed header with another magic text: its length, the text, the format version.
    const std::vector<uint8_t> foreign{8, 0, 0, 0, 'N', 'O', 'T', 'T', 'A', 'B', 'L', 'E', 2, 0, 0, 0};
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::string line;
    };
    const Case cases[] = {
        {"a foreign header", table::LzfCompress(foreign), "combin file crack!"},
        {"an empty file", std::vector<uint8_t>{}, "the file is empty"},
        // A back reference before the start of the block.
        {"a broken block", std::vector<uint8_t>{0x20, 0x10}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.file);
        const std::vector<std::string> errors = Run();
        ASSERT_EQ(errors.size(), 1u);
        if (!c.line.empty()) {
            EXPECT_EQ(errors[0], c.line);
        }
    }
    std::filesystem::remove(package.File(TestLoadTemplate::kFileName));
    const std::vector<std::string> errors = Run();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Loading error : " + TestLoadTemplate::ConfigUrl() + "\n")) << errors[0];
    EXPECT_GT(errors[0].size(), ("Loading error : " + TestLoadTemplate::ConfigUrl() + "\n").size());
}

}  // namespace
