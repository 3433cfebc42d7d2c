/*
 * Tests reading, writing, listing and deleting through Files on a real disk. The fixture gives
 * each test two temporary folders and makes them the persistent and package roots, so a call can
 * reach the same file by its full path or by a Folder and a relative name. Failures come back as
 * results with an error text, and the tests check that it names the path or the reason. Where
 * leftovers matter, the folder is listed to show that no extra file remains.
 */
#include "engine/Files.h"

#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Paths.h"
#include "support/TempFolder.h"

namespace {

using engine::Bom;
using engine::Files;
using engine::Folder;
using engine::MissingFolders;
using engine::Paths;

// Keeps the order ListDirectory gives, so comparing with a fixed list also relies on its sorting.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    auto list = Files::ListDirectory(folder);
    EXPECT_TRUE(list.Ok()) << list.Error();
    for (auto& entry : *list) names.push_back(entry.name);
    return names;
}

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetPersistentDataPath(m_persistent.Path());
        Paths::SetStreamingAssetsPath(m_package.Path());
    }
    // gtest runs this before the fixture's members are destroyed, so the static paths let go of
    // the temporary folders before those go.
    void TearDown() override {
        Paths::SetPersistentDataPath("");
        Paths::SetStreamingAssetsPath("");
    }
    testsupport::TempFolder m_persistent;
    testsupport::TempFolder m_package;
};

// The text holds two-byte and three-byte UTF-8 characters, so an equal result also shows that
// dropping the mark leaves other non-ASCII bytes alone.
TEST_F(FilesTest, TextWithAndWithoutBomReadsTheSame) {
    const std::string text = "{\"Language\":1,\"Name\":\"h\xC3\xA9ros \xE8\x8B\xB1\xE9\x9B\x84\"}\n";
    ASSERT_TRUE(Files::WriteText(m_persistent.File("with.data"), text, Bom::With));
    ASSERT_TRUE(Files::WriteText(m_persistent.File("without.data"), text, Bom::Without));

    auto withBom = Files::ReadText(m_persistent.File("with.data"));
    auto withoutBom = Files::ReadText(m_persistent.File("without.data"));
    ASSERT_TRUE(withBom.Ok()) << withBom.Error();
    ASSERT_TRUE(withoutBom.Ok()) << withoutBom.Error();
    EXPECT_EQ(*withBom, text);
    EXPECT_EQ(*withoutBom, text);

    // The mark is really on disk, and only text reads drop it.
    auto raw = Files::ReadBytes(m_persistent.File("with.data"));
    ASSERT_TRUE(raw.Ok());
    ASSERT_EQ(raw->size(), text.size() + 3);
    EXPECT_EQ((std::vector<uint8_t>(raw->begin(), raw->begin() + 3)), (std::vector<uint8_t>{0xEF, 0xBB, 0xBF}));
    // A mark in the middle of a text is content, not a mark.
    ASSERT_TRUE(Files::WriteText(m_persistent.File("middle.data"),
                                 "a\xEF\xBB\xBF"
                                 "b"));
    // The literal is split after \xBF because a hex escape takes in every hex digit that follows,
    // and b is one: written together, \xBFb would be a single escape too large for a char.
    EXPECT_EQ(*Files::ReadText(m_persistent.File("middle.data")),
              "a\xEF\xBB\xBF"
              "b");
}

TEST_F(FilesTest, BytesRoundTripAndEmptyFiles) {
    std::vector<uint8_t> bytes;
    // Multiplying by 7 and cutting to a byte runs through all 256 values, zero and newline bytes
    // included, before repeating: i = 37 gives 259, stored as 3.
    for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<uint8_t>(i * 7));
    ASSERT_TRUE(Files::WriteBytes(m_persistent.File("Config.bin"), bytes));
    auto back = Files::ReadBytes(m_persistent.File("Config.bin"));
    ASSERT_TRUE(back.Ok());
    EXPECT_EQ(*back, bytes);

    // An empty file is a success with no text, not a read error.
    ASSERT_TRUE(Files::WriteBytes(m_persistent.File("empty"), {}));
    auto empty = Files::ReadText(m_persistent.File("empty"));
    ASSERT_TRUE(empty.Ok());
    EXPECT_EQ(*empty, "");
}

TEST_F(FilesTest, ReadErrorsNameThePath) {
    std::string missing = m_persistent.File("Device.data");
    auto text = Files::ReadText(missing);
    EXPECT_FALSE(text.Ok());
    EXPECT_NE(text.Error().find(missing), std::string::npos) << text.Error();
    EXPECT_NE(text.Error().find("No such file"), std::string::npos) << text.Error();

    auto folder = Files::ReadBytes(m_persistent.Path());
    EXPECT_FALSE(folder.Ok());
    EXPECT_NE(folder.Error().find(m_persistent.Path()), std::string::npos) << folder.Error();
}

TEST_F(FilesTest, ReplaceLeavesOnlyTheNewFile) {
    std::string path = m_persistent.File("Saved1.data");
    ASSERT_TRUE(Files::WriteText(path, "old content"));
    // Shorter than the content before it, 3 bytes against 11, so a write that overwrote in place
    // without truncating would leave a tail.
    ASSERT_TRUE(Files::WriteText(path, "new"));
    EXPECT_EQ(*Files::ReadText(path), "new");
    // No temporary file is left beside it.
    EXPECT_EQ(namesIn(m_persistent.Path()), std::vector<std::string>{"Saved1.data"});
}

// Writes that fail half-way or cannot start keep the file as it was and leave nothing behind.
TEST_F(FilesTest, FailedWriteKeepsTheOldContent) {
    std::string path = m_persistent.File("Device.data");
    ASSERT_TRUE(Files::WriteText(path, "old!"));
    std::string big(100000, 'x');

    // The disk "fills up" after a few bytes: the file-size limit makes write() fail with EFBIG.
    {
        struct rlimit old {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit small = old;
        // Only the soft limit drops, to 16 bytes; the hard limit stays, so the process may raise
        // the soft one back without extra rights.
        small.rlim_cur = 16;
        // SIGXFSZ ends the process by default; ignored, it lets write() return the error that the
        // test wants to see.
        auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        auto status = Files::WriteText(path, big);
        // Limit and signal handling hold for the whole process, so both are put back before the
        // checks, which may print or use files themselves.
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(status.Ok());
        EXPECT_NE(status.Error().find(path), std::string::npos) << status.Error();
    }
    EXPECT_EQ(*Files::ReadText(path), "old!");
    EXPECT_EQ(namesIn(m_persistent.Path()), std::vector<std::string>{"Device.data"});

    // The target is a directory: it stays one.
    ASSERT_TRUE(Files::CreateDirectories(m_persistent.File("Res")));
    EXPECT_FALSE(Files::WriteText(m_persistent.File("Res"), big).Ok());
    EXPECT_TRUE(Files::IsDirectory(m_persistent.File("Res")));

    // The folder is missing and may not be created, or a file stands where a folder should be.
    auto missing =
        Files::WriteText(m_persistent.File("no/such/folder/x.data"), "x", Bom::Without, MissingFolders::Fail);
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find("no/such/folder/x.data"), std::string::npos) << missing.Error();
    // Device.data is a file, so no folder of that name can be made even with
    // MissingFolders::Create.
    auto blocked = Files::WriteText(m_persistent.File("Device.data/x.data"), "x", Bom::Without, MissingFolders::Create);
    EXPECT_FALSE(blocked.Ok());
    EXPECT_EQ(*Files::ReadText(path), "old!");
    // Neither the failed writes nor the missing folder "no" left anything behind; Res is the
    // directory made above.
    EXPECT_EQ(namesIn(m_persistent.Path()), (std::vector<std::string>{"Device.data", "Res"}));
}

TEST_F(FilesTest, ListingIsSortedByName) {
    for (const char* name : {"b.txt", "a.txt", "C", "10", "9", "\xE8\x8B\xB1"})
        ASSERT_TRUE(Files::WriteText(m_package.File(name), name));
    ASSERT_TRUE(Files::CreateDirectories(m_package.File("a/deep/er")));

    auto list = Files::ListDirectory(m_package.Path());
    ASSERT_TRUE(list.Ok()) << list.Error();
    std::vector<std::string> names;
    for (auto& entry : *list) {
        names.push_back(entry.name);
        EXPECT_EQ(entry.isDirectory, entry.name == "a") << entry.name;
    }
    // Plain byte order: digits, capitals, small letters, then bytes above 0x7F. "10" precedes "9"
    // because '1' is less than '9', "a" precedes "a.txt" as its prefix, and the folders inside a
    // are not listed.
    EXPECT_EQ(names, (std::vector<std::string>{"10", "9", "C", "a", "a.txt", "b.txt", "\xE8\x8B\xB1"}));

    auto missing = Files::ListDirectory(m_package.File("nothing"));
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.Error().find(m_package.File("nothing")), std::string::npos) << missing.Error();
}

TEST_F(FilesTest, DeleteAndDirectories) {
    std::string file = m_persistent.File("Mail0.data");
    ASSERT_TRUE(Files::WriteText(file, "{}"));
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_TRUE(Files::Delete(file).Ok());
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_TRUE(Files::Delete(file).Ok()) << "a file that is not there is already deleted";

    std::string folder = m_persistent.File("Res/ui");
    ASSERT_TRUE(Files::CreateDirectories(folder));
    EXPECT_TRUE(Files::CreateDirectories(folder).Ok());
    // Delete refuses a folder; that takes DeleteDirectory, and for a folder with content also true
    // as its second argument.
    EXPECT_FALSE(Files::Delete(folder).Ok());
    ASSERT_TRUE(Files::WriteText(folder + "/x", "x"));
    EXPECT_FALSE(Files::DeleteDirectory(folder).Ok()) << "not empty";
    EXPECT_TRUE(Files::DeleteDirectory(m_persistent.File("Res"), true).Ok());
    EXPECT_FALSE(Files::Exists(m_persistent.File("Res")));
}

TEST_F(FilesTest, FolderFilesCreateTheirFoldersAndStayInside) {
    // Written with a mark into a folder that does not exist yet: Res is created under the
    // persistent root, and ReadText drops the mark again.
    ASSERT_TRUE(Files::WriteText(Folder::Persistent, "Res/common", "bundle", Bom::With));
    EXPECT_EQ(*Files::ReadText(m_persistent.File("Res/common")), "bundle");
    EXPECT_TRUE(Files::Exists(Folder::Persistent, "Res/common"));
    EXPECT_FALSE(Files::Exists(Folder::Package, "Res/common"));

    ASSERT_TRUE(Files::WriteText(m_package.File("server_conf.json"), "{}"));
    EXPECT_EQ(*Files::ReadText(Folder::Package, "server_conf.json"), "{}");
    EXPECT_TRUE(Files::Delete(Folder::Persistent, "Res/common").Ok());
    EXPECT_FALSE(Files::Exists(m_persistent.File("Res/common")));
}

TEST_F(FilesTest, MalformedPathsGiveAClearError) {
    struct Case {
        std::string name;
        std::string reason;
    };
    // Each reason must appear in the error text. The NUL case passes its length, 5 + 1 + 5 = 11,
    // because a string built from the bare literal would stop at "Saved".
    const std::vector<Case> cases = {
        {"", "empty"},
        {"../Device.data", "\"..\""},
        {"Res/../../etc/passwd", "\"..\""},
        {"/etc/passwd", "absolute"},
        {std::string("Saved\0.data", 11), "NUL"},
        {"Res//x", "empty part"},
        {"Res/", "empty part"},
        {"./x", "\".\""},
        {"..\\x", "backslash"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(engine::QuotePath(c.name));
        auto read = Files::ReadText(Folder::Persistent, c.name);
        ASSERT_FALSE(read.Ok());
        EXPECT_NE(read.Error().find("Malformed path"), std::string::npos) << read.Error();
        EXPECT_NE(read.Error().find(c.reason), std::string::npos) << read.Error();
        EXPECT_FALSE(Files::WriteText(Folder::Persistent, c.name, "x").Ok());
        EXPECT_FALSE(Files::WriteBytes(Folder::Package, c.name, {}).Ok());
        EXPECT_FALSE(Files::Delete(Folder::Persistent, c.name).Ok());
        EXPECT_FALSE(Files::Exists(Folder::Persistent, c.name));
        EXPECT_FALSE(engine::IsSafeRelativePath(c.name));
    }
    // No call in the loop got as far as creating a file or folder, not even for names whose first
    // part is valid, such as Res//x.
    EXPECT_EQ(namesIn(m_persistent.Path()), std::vector<std::string>{});

    // Names safe as a relative path but not a single file name.
    EXPECT_TRUE(engine::IsSafeRelativePath("Res/common"));
    EXPECT_FALSE(engine::IsPlainFileName("Res/common"));
    // Dots are refused only when they form a whole part: "a..b" and ".hidden" pass, "." and ".."
    // do not.
    for (const char* plain : {"Device.data", "localize_en.json", ".hidden", "a..b", "\xE8\x8B\xB1"}) {
        EXPECT_TRUE(engine::IsPlainFileName(plain)) << plain;
        EXPECT_TRUE(engine::IsSafeRelativePath(plain)) << plain;
    }
    for (const char* bad : {"", ".", "..", "a/b", "a\\b"}) EXPECT_FALSE(engine::IsPlainFileName(bad)) << bad;
    EXPECT_FALSE(engine::IsPlainFileName(std::string_view("a\0b", 3)));

    // A full path with a NUL, or an empty one, is refused by the plain API as well.
    auto nul = Files::ReadText(std::string_view("/tmp/a\0b", 8));
    EXPECT_FALSE(nul.Ok());
    // The length 8 keeps the NUL and the b after it in the view; the error spells the NUL out as
    // the four characters \x00.
    EXPECT_NE(nul.Error().find("\\x00"), std::string::npos) << nul.Error();
    EXPECT_FALSE(Files::WriteText("", "x").Ok());
    EXPECT_FALSE(Files::WriteText(m_persistent.Path() + "/", "x").Ok());

    // A folder that was never set.
    Paths::SetPersistentDataPath("");
    auto unset = Files::ReadText(Folder::Persistent, "Device.data");
    EXPECT_FALSE(unset.Ok());
    EXPECT_NE(unset.Error().find("persistent data folder is not set"), std::string::npos) << unset.Error();
}

TEST(PathsTest, JoinInsertsOneSlash) {
    EXPECT_EQ(Paths::Join("a", "b"), "a/b");
    EXPECT_EQ(Paths::Join("a/", "b"), "a/b");
    EXPECT_EQ(Paths::Join("", "b"), "b");
    // The space stays as it is, not percent-encoded.
    EXPECT_EQ(Paths::ToFileUri("/tmp/x y"), "file:///tmp/x y");
}

}  // namespace
