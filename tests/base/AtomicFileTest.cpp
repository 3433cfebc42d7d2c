/*
 * Writes small files into a fresh temporary folder and judges the writer by what is on disk
 * afterwards: the bytes read back, the number of folder entries and the modification time. The
 * first two tests cover the plain writer and its errors, the last one the variant that skips equal
 * text.
 */
#include "base/AtomicFile.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace {

// A file that cannot be opened reads as empty, so the tests check the write's status before they
// compare content. Binary mode keeps the bytes as they are.
std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts direct children only, so a folder with files inside counts as one.
size_t EntriesIn(const std::string& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

// The tools and the engine's file layer share this writer; the engine's tests cover the failure
// paths (a full disk, an unwritable folder) through it.
TEST(AtomicFile, ReplacesTheWholeFileAndLeavesNoTemporary) {
    testsupport::TempFolder dir;
    const std::string path = dir.Path() + "/out.bin";
    ASSERT_TRUE(base::WriteFileAtomically(path, std::string_view("first version")).Ok());
    // The second text is shorter on purpose: written over the first without cutting it, the file
    // would read "secondversion".
    ASSERT_TRUE(base::WriteFileAtomically(path, std::string_view("second")).Ok());
    EXPECT_EQ(Content(path), "second");
    // A temporary left beside out.bin would make this 2.
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    // Two separate pieces must end up in one file, in order: three bytes and one byte give four.
    const uint8_t bom[] = {0xEF, 0xBB, 0xBF};
    const uint8_t body[] = {'x'};
    ASSERT_TRUE(base::WriteFileAtomically(path, bom, body).Ok());
    EXPECT_EQ(Content(path), "\xEF\xBB\xBFx");
}

TEST(AtomicFile, MissingFoldersAreAnErrorUnlessAsked) {
    testsupport::TempFolder dir;
    const std::string path = dir.Path() + "/a/b/out.txt";
    // Without the third argument, missing parent folders are an error.
    base::Status refused = base::WriteFileAtomically(path, std::string_view("x"));
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error(), "Cannot write file " + base::QuotePath(path) + ": No such file or directory");
    // The refused write left nothing behind, not even the first folder of the path.
    EXPECT_EQ(EntriesIn(dir.Path()), 0u);
    ASSERT_TRUE(base::WriteFileAtomically(path, std::string_view("x"), base::MissingFolders::Create).Ok());
    EXPECT_EQ(Content(path), "x");
    // A path that ends in a slash names no file.
    EXPECT_FALSE(base::WriteFileAtomically(dir.Path() + "/", std::string_view("x")).Ok());
    // The line break is shown as \x0A, so a quoted path stays on one line.
    EXPECT_EQ(base::QuotePath("a\nb"), "\"a\\x0Ab\"");
}

// The generators' writer: the same text leaves the file as it was, so the build sees no change.
TEST(AtomicFile, AnUnchangedTextLeavesTheFileAlone) {
    testsupport::TempFolder dir;
    const std::string path = dir.Path() + "/gen/out.h";
    ASSERT_TRUE(base::WriteFileIfChanged(path, "text", base::MissingFolders::Create).Ok());
    // An hour back, so a rewrite would show even where file times are coarse.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(path, old);
    ASSERT_TRUE(base::WriteFileIfChanged(path, "text").Ok());
    EXPECT_EQ(std::filesystem::last_write_time(path), old);
    // Each text is compared with the one before it: "tex" is a prefix of "text!" and the empty
    // text a prefix of "tex", so comparing only the new text's length would miss both changes.
    for (const char* changed : {"text!", "tex", ""}) {
        ASSERT_TRUE(base::WriteFileIfChanged(path, changed).Ok());
        EXPECT_EQ(Content(path), changed);
    }
    EXPECT_NE(std::filesystem::last_write_time(path), old);
}

}  // namespace
