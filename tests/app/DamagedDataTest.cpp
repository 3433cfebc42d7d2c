// Broken copies of the sample data set, as a user meets them: each damaged "Config.bin" or map
// ends the client (and `configpack --dump` for the table file) with exit code 1 and one line that
// names the file and the reason. Nothing hangs, and nothing grows past a small multiple of the
// file: the child runs under an address-space limit of a base plus three times what it may read.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/FileRead.h"
#include "battle/sim/map/MapInfoLoad.h"
#include "config/Lzf.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"
#include "tests/app/SampleFiles.h"

namespace fs = std::filesystem;

namespace {

using sampletest::kSample;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Decompressed(const std::string& packed) {
    auto bytes = table::LzfDecompress(std::span(reinterpret_cast<const uint8_t*>(packed.data()), packed.size()));
    return std::string(bytes.begin(), bytes.end());
}

std::string Compressed(const std::string& text) {
    auto bytes = table::LzfCompress(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    return std::string(bytes.begin(), bytes.end());
}

std::string Garbage(size_t size) {
    std::mt19937 random(14);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// One literal byte, then back references of 264 bytes at 3 bytes each: past `limit` when unpacked.
std::string Bomb(size_t limit) {
    std::string bytes = std::string("\x00", 1) + "a";
    for (size_t i = 0; i <= limit / 264; ++i) bytes += std::string("\xE0\xFF\x00", 3);
    return bytes;
}

// The damaged file in place of `path`, made from `original` (the sample's bytes).
using Damage = std::function<void(const std::string& path, const std::string& original)>;

Damage Replace(std::function<std::string(const std::string&)> make) {
    return [make](const std::string& path, const std::string& original) { Put(path, make(original)); };
}
Damage Instead(std::function<void(const std::string&)> make) {
    return [make](const std::string& path, const std::string&) {
        fs::remove(path);
        make(path);
    };
}

struct Case {
    const char* name;
    Damage damage;
    std::string reason;  // what follows "DIR/FILE: "
};

std::string Refused(const char* kind) { return std::string("not a regular file: it is ") + kind; }

// The damages that every data file meets alike.
std::vector<Case> CommonCases(const std::string& lzf, size_t fileLimit) {
    return {
        {"a directory", Instead([](const std::string& p) { fs::create_directory(p); }), Refused("a directory")},
        {"a FIFO", Instead([](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }), Refused("a FIFO")},
        {"a link to /dev/zero", Instead([](const std::string& p) { fs::create_symlink("/dev/zero", p); }),
         Refused("a character device")},
        {"a dangling link", Instead([](const std::string& p) { fs::create_symlink("gone.bin", p); }),
         "cannot open the file: it is a link to \"gone.bin\", which does not exist"},
        {"missing", Instead([](const std::string&) {}), "cannot open the file: No such file or directory"},
        {"huge", Instead([](const std::string& p) {
             Put(p, "");
             ASSERT_EQ(::truncate(p.c_str(), off_t{5} << 30), 0);  // sparse: no disk is used
         }),
         "the file is 5368709120 bytes, more than the " + std::to_string(fileLimit) + " bytes allowed"},
        {"empty", Replace([](const std::string&) { return std::string(); }), lzf + "the file is empty"},
        {"truncated", Replace([](const std::string& b) { return b.substr(0, b.size() - 1); }),
         lzf + "LZF data is corrupt"},
    };
}

// What the client's first line on standard error must be, and the child's memory bound.
struct Expect {
    std::string line;
    size_t fileLimit;
};

void CheckRefused(const std::string& program, const std::vector<std::string>& args, const std::string& path,
                  const Expect& expect) {
    size_t readable = 0;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= expect.fileLimit)
        readable = static_cast<size_t>(st.st_size);
    testsupport::ProgramLimits limits;
    if (testsupport::AddressSpaceLimitsWork()) limits.addressSpace = (size_t{64} << 20) + 3 * readable;
    const testsupport::ProgramRun run = testsupport::RunProgram(program, args, limits);
    ASSERT_FALSE(run.hung) << "still running after " << limits.hangSeconds << " s";
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_EQ(run.err, expect.line + "\n");
    EXPECT_EQ(run.out, "");
}

class DamagedData : public ::testing::Test {
protected:
    void SetUp() override { fs::copy(kSample, m_copy.Path(), fs::copy_options::recursive); }
    void Run(const std::string& file, const Case& c, bool alsoDump, size_t fileLimit) {
        SCOPED_TRACE(file + ", " + c.name);
        const std::string path = m_copy.File(file);
        const std::string original = Read(path);
        c.damage(path, original);
        CheckRefused(CLIENT_BIN, {"--data", m_copy.Path(), "--frames", "0"}, path,
                     {"client: " + path + ": " + c.reason, fileLimit});
        if (alsoDump)
            CheckRefused(CONFIGPACK_BIN, {"--dump", path}, path, {"configpack: " + path + ": " + c.reason, fileLimit});
        // The next case starts from the sample's bytes again.
        fs::remove_all(path);
        Put(path, original);
    }
    testsupport::TempFolder m_copy;
};

}  // namespace

TEST_F(DamagedData, TheTableFileFailsWithItsNameAndTheReason) {
    std::vector<Case> cases = CommonCases("", base::kMaxDataFileBytes);
    const std::vector<Case> own = {
        // The fifth byte is the "T" of "TABTOY", inside the first literal run of every table file.
        {"bit-flipped", Replace([](std::string b) { return b[5] ^= 0x01, b; }), "combin file crack!"},
        {"garbage", Replace([](const std::string&) { return Garbage(size_t{32} << 20); }), "LZF data is corrupt"},
        {"uncompressed", Replace([](const std::string& b) { return Decompressed(b); }), "LZF data is corrupt"},
        {"an LZF bomb", Replace([](const std::string&) { return Bomb(table::kLzfMaxDecompressed); }),
         "LZF data decompresses beyond the size limit"},
    };
    cases.insert(cases.end(), own.begin(), own.end());
    for (const Case& c : cases) Run("Config.bin", c, true, base::kMaxDataFileBytes);
}

TEST_F(DamagedData, AMapFailsWithItsNameAndTheReason) {
    std::vector<Case> cases = CommonCases("map file: ", MapInfoLoad::MaxMapFileBytes);
    const std::vector<Case> own = {
        // The top bit of the first byte makes the first instruction a back reference: none can
        // come before the first literal.
        {"bit-flipped", Replace([](std::string b) { return b[0] ^= '\x80', b; }), "map file: LZF data is corrupt"},
        {"garbage", Replace([](const std::string&) { return Garbage(size_t{4} << 20); }),
         "map file: LZF data is corrupt"},
        {"uncompressed", Replace([](const std::string& b) { return Decompressed(b); }),
         "map file: LZF data is corrupt"},
        {"an LZF bomb", Replace([](const std::string&) { return Bomb(MapInfoLoad::MaxMapTextBytes); }),
         "map file: LZF data decompresses beyond the size limit"},
    };
    cases.insert(cases.end(), own.begin(), own.end());
    for (const Case& c : cases) Run("map1011.Text", c, false, MapInfoLoad::MaxMapFileBytes);
}

// A map cell holding a terminal escape and a bell: the message shows them, never sends them.
TEST_F(DamagedData, OutsideBytesReachTheTerminalEscaped) {
    const std::string path = m_copy.File("map1011.Text");
    std::string text = Decompressed(Read(path));
    const size_t cell = text.find(',', text.find('^'));
    ASSERT_NE(cell, std::string::npos);
    text.insert(cell, "\x1B[2J\x07\xFF");
    Put(path, Compressed(text));
    const testsupport::ProgramRun run = testsupport::RunProgram(CLIENT_BIN, {"--data", m_copy.Path(), "--frames", "0"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.starts_with("client: " + path + ": map text: ")) << run.err;
    EXPECT_NE(run.err.find("\\x1B[2J\\x07\\xFF\""), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find_first_of("\x1B\x07\xFF"), std::string::npos);
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
}
