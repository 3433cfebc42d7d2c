// The reader of outside data files: what it refuses it refuses before reading, at once, and says
// why, naming the file.
#include "base/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the caller goes on. A failed write is not reported here; it shows up in the read that
// follows.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST(FileRead, RegularFilesUpToTheLimitAreReadWhole) {
    testsupport::TempFolder dir;
    std::string bytes;
    // 13 is odd, so the low byte runs through all 256 values before it repeats: zeros, line breaks
    // and bytes above 127 must come back unchanged.
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 13);
    Write(dir.File("data.bin"), bytes);
    auto read = base::ReadFileBytes(dir.File("data.bin"));
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
    EXPECT_EQ(*base::ReadFileText(dir.File("data.bin"), bytes.size()), bytes) << "exactly the limit is allowed";
    Write(dir.File("empty"), "");
    EXPECT_TRUE(base::ReadFileBytes(dir.File("empty"))->empty());
    // A relative link target is resolved from the link's own folder, so the working directory does
    // not matter.
    ASSERT_EQ(::symlink("data.bin", dir.File("link").c_str()), 0);
    EXPECT_EQ(base::ReadFileText(dir.File("link"))->size(), bytes.size()) << "a link to a file is that file";
}

TEST(FileRead, EverythingElseIsRefusedWithTheFileAndTheReason) {
    testsupport::TempFolder dir;
    Write(dir.File("big"), "");
    // off_t{5} widens before the shift, since 5 << 30 does not fit an int. The result, 5368709120
    // bytes, is over the default limit of 1073741824.
    ASSERT_EQ(::truncate(dir.File("big").c_str(), off_t{5} << 30), 0);  // sparse: nothing is written
    Write(dir.File("small"), "12345");
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0700), 0);
    // A read to the end of this one would not finish. The reason expected below is about the
    // target, not the link.
    ASSERT_EQ(::symlink("/dev/zero", dir.File("zero").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", dir.File("dangling").c_str()), 0);
    // The reason is the text after "path: "; the limit is passed to both readers.
    struct Case {
        std::string name;
        size_t limit;
        const char* reason;
    };
    const Case cases[] = {
        {"missing", base::kMaxDataFileBytes, "cannot open the file: No such file or directory"},
        {"dangling", base::kMaxDataFileBytes,
         "cannot open the file: it is a link to \"nowhere\", which does not exist"},
        {"folder", base::kMaxDataFileBytes, "not a regular file: it is a directory"},
        {"fifo", base::kMaxDataFileBytes, "not a regular file: it is a FIFO"},  // no writer: it would block
        {"zero", base::kMaxDataFileBytes, "not a regular file: it is a character device"},
        {"big", base::kMaxDataFileBytes, "the file is 5368709120 bytes, more than the 1073741824 bytes allowed"},
        {"small", 4, "the file is 5 bytes, more than the 4 bytes allowed"},
    };
    // The whole message is compared, and the byte and text readers must word it alike.
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        EXPECT_EQ(base::ReadFileBytes(path, c.limit).Error(), path + ": " + c.reason);
        EXPECT_EQ(base::ReadFileText(path, c.limit).Error(), path + ": " + c.reason);
    }
    if (::geteuid() != 0) {  // root reads whatever the mode says
        // Done after the table, which still needs to open this file to report its size.
        ASSERT_EQ(::chmod(dir.File("small").c_str(), 0), 0);
        EXPECT_EQ(base::ReadFileBytes(dir.File("small")).Error(),
                  dir.File("small") + ": cannot open the file: Permission denied");
    }
    // The escape byte in the name must appear as the visible text \x1B, so that printing the
    // message sends no control sequence to a terminal.
    EXPECT_EQ(base::ReadFileBytes(dir.File("bad\x1B[2Jname")).Error(),
              dir.File("") + "bad\\x1B[2Jname: cannot open the file: No such file or directory");
    // With no name to put in front, an empty path has a message of its own.
    EXPECT_EQ(base::ReadFileBytes("").Error(), "Malformed path \"\": the path is empty");
}
