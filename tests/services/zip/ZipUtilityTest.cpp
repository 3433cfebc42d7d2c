// The zip utility: entries in order under their own names, deflated, stamped with the game clock,
// a password only when given, and every failure reported through the callback before it returns.
#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/GameTime.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "services/zip/ZipUtility.h"
#include "support/TempFolder.h"
#include "support/TimeZoneScope.h"

namespace {

// What the tests compare of one archive entry. The time is broken down in the local zone, which
// the fixture sets.
struct Entry {
    std::string name;
    std::string content;
    uint16_t compression = 0;
    uint16_t encryption = 0;
    std::tm time{};
};

// The archive read back, entry by entry in their order; nullopt when it does not open.
std::optional<std::vector<Entry>> ReadZip(const std::string& path, const char* password = nullptr) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) return std::nullopt;
    // Without the password an encrypted entry can still be listed with its name and method, but
    // opening it fails, and its content becomes the marker below.
    if (password) zip_set_default_password(archive, password);
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
        Entry e;
        e.name = st.name;
        e.compression = st.comp_method;
        e.encryption = st.encryption_method;
        localtime_r(&st.mtime, &e.time);
        if (zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0)) {
            // Room is made for the full size and then cut to the bytes actually read; a failed
            // read leaves an empty text.
            e.content.resize(st.size);
            const zip_int64_t read = zip_fread(file, e.content.data(), st.size);
            e.content.resize(read < 0 ? 0 : static_cast<size_t>(read));
            zip_fclose(file);
        } else {
            // A marker instead of an empty text, so an entry that cannot be opened is not taken
            // for an empty file.
            e.content = "<unreadable>";
        }
        entries.push_back(e);
    }
    zip_close(archive);
    return entries;
}

std::vector<std::string> Names(const std::vector<Entry>& entries) {
    std::vector<std::string> names;
    for (const Entry& e : entries) names.push_back(e.name);
    return names;
}

// Creates the folders above the file first, so nested paths need no preparation. The temporary
// stream closes at the end of the statement, so the content is on disk before the next line runs.
void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class ZipUtilityTest : public ::testing::Test {
protected:
    // The members are built before this body, so the zone and the engine are in place when the
    // game time is set.
    ZipUtilityTest() {
        // 2020-03-05 14:07:09 in UTC+8.
        GameTime::SetGameSystemTime(1583388429);
    }
    ~ZipUtilityTest() override { GameTime::Reset(); }

    // Zip with a callback that must run exactly once, with the same result.
    bool Pack(const std::vector<std::string>& paths, const std::string& output, std::string_view password = {}) {
        // The counter catches what the value cannot: a callback that never ran would leave called
        // false, which matches a failed pack.
        int calls = 0;
        bool called = false;
        const bool result = ZipUtility::Zip(paths, output, password, [&](bool ok) {
            ++calls;
            called = ok;
        });
        // Checked straight after Zip returns, so a callback arriving later would count as missing.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(called, result);
        return result;
    }

    // In this notation the sign is reversed: CST-8 lies eight hours ahead of UTC, so 06:07:09 UTC
    // becomes 14:07:09.
    testsupport::TimeZoneScope zone{"CST-8"};
    engine::Engine eng{std::make_shared<engine::ManualClock>()};
    testsupport::TempFolder folder;
};

TEST_F(ZipUtilityTest, AFolderGivesItsEntryItsFilesThenItsSubfoldersStampedWithTheGameClock) {
    Write(folder.File("logs/a.txt"), "first file");
    Write(folder.File("logs/old/b.txt"), std::string(5000, 'b'));
    std::filesystem::create_directories(folder.File("empty"));
    Write(folder.File("one.txt"), "alone");
    // The files' own times are long past: the entries carry the packing time.
    std::filesystem::last_write_time(folder.File("logs/a.txt"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400));
    const std::string output = folder.File("out.zip");
    // Leaves something at the output path, to prove that packing replaces it instead of adding to
    // it or failing.
    Write(output, "an older archive, replaced");

    ASSERT_TRUE(Pack({folder.File("logs"), folder.File("empty"), folder.File("one.txt")}, output));
    const auto entries = ReadZip(output);
    ASSERT_TRUE(entries);
    // Items keep the order of the list, and inside a folder its files come before its subfolders.
    // Names start at the item itself, so the temporary folder's path does not appear, and an empty
    // folder still gets its entry.
    EXPECT_EQ(Names(*entries),
              (std::vector<std::string>{"logs/", "logs/a.txt", "logs/old/", "logs/old/b.txt", "empty/", "one.txt"}));
    EXPECT_EQ((*entries)[1].content, "first file");
    EXPECT_EQ((*entries)[3].content, std::string(5000, 'b'));
    EXPECT_EQ((*entries)[5].content, "alone");
    for (const Entry& e : *entries) {
        // Folder entries end in a slash and have no content to compress, so their method is not
        // checked.
        if (!e.name.ends_with("/")) {
            EXPECT_EQ(e.compression, ZIP_CM_DEFLATE) << e.name;
        }
        EXPECT_EQ(e.encryption, ZIP_EM_NONE) << e.name;
        // The archive keeps even seconds: 14:07:09 is written 14:07:08.
        EXPECT_EQ(std::vector<int>({e.time.tm_year + 1900, e.time.tm_mon + 1, e.time.tm_mday, e.time.tm_hour,
                                    e.time.tm_min, e.time.tm_sec}),
                  (std::vector<int>{2020, 3, 5, 14, 7, 8}))
            << e.name;
    }
}

TEST_F(ZipUtilityTest, APasswordProtectsTheEntriesAndAnEmptyOneIsNone) {
    Write(folder.File("log.txt"), "secret lines");
    ASSERT_TRUE(Pack({folder.File("log.txt")}, folder.File("locked.zip"), "pass word"));
    const auto locked = ReadZip(folder.File("locked.zip"));
    ASSERT_TRUE(locked);
    ASSERT_EQ(locked->size(), 1u);
    // Read without the password: the entry's name and method stay visible, and only the content is
    // closed.
    EXPECT_EQ((*locked)[0].encryption, ZIP_EM_AES_256);
    EXPECT_EQ((*locked)[0].content, "<unreadable>");
    EXPECT_EQ(ReadZip(folder.File("locked.zip"), "pass word")->at(0).content, "secret lines");

    // An empty password must behave exactly like none, or the archive would be encrypted with an
    // empty text.
    ASSERT_TRUE(Pack({folder.File("log.txt")}, folder.File("open.zip"), ""));
    const auto open = ReadZip(folder.File("open.zip"));
    ASSERT_TRUE(open);
    EXPECT_EQ(Names(*open), std::vector<std::string>{"log.txt"});
    EXPECT_EQ((*open)[0].encryption, ZIP_EM_NONE);
    EXPECT_EQ((*open)[0].content, "secret lines");
}

TEST_F(ZipUtilityTest, AnEmptyListIsAValidEmptyArchive) {
    ASSERT_TRUE(Pack({}, folder.File("empty.zip")));
    const auto entries = ReadZip(folder.File("empty.zip"));
    // ReadZip returns nullopt for a file that does not open and an empty list for one without
    // entries; only the second is right here.
    ASSERT_TRUE(entries);
    EXPECT_TRUE(entries->empty());
}

TEST_F(ZipUtilityTest, AMissingItemStopsThePackBeforeTheItemsAfterIt) {
    Write(folder.File("first.txt"), "1");
    base::LogCapture log;
    // Keeps the expected error out of the test's output; the capture still receives it, as the
    // checks below need.
    base::SetLogEcho(false);
    // Only the first file exists. The third is missing as well, so looking at it would leave its
    // name in the log.
    EXPECT_FALSE(
        Pack({folder.File("first.txt"), folder.File("second.txt"), folder.File("third.txt")}, folder.File("out.zip")));
    base::SetLogEcho(true);
    EXPECT_TRUE(log.Contains("second.txt"));
    EXPECT_FALSE(log.Contains("third.txt")) << "the third is never looked at";
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.zip"))) << "a failed pack leaves no archive";
}

TEST_F(ZipUtilityTest, AnOutputThatCannotBeWrittenCallsBackFalse) {
    Write(folder.File("log.txt"), "x");
    base::SetLogEcho(false);
    // No such folder, an empty path, and a folder where the archive should be.
    EXPECT_FALSE(Pack({folder.File("log.txt")}, folder.File("missing/out.zip")));
    EXPECT_FALSE(Pack({folder.File("log.txt")}, ""));
    // An empty list takes no file to read, yet the unwritable output must still be reported.
    EXPECT_FALSE(Pack({}, folder.File("missing/empty.zip")));
    std::filesystem::create_directories(folder.File("taken.zip"));
    EXPECT_FALSE(Pack({folder.File("log.txt")}, folder.File("taken.zip")));
    base::SetLogEcho(true);
    // The failed packs must not have created the folder on the way.
    EXPECT_FALSE(std::filesystem::exists(folder.File("missing")));
}

}  // namespace
