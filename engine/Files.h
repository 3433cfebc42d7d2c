#pragma once
// Reading and writing whole files. Every operation returns its outcome (FileStatus/FileResult)
// with an error text that names the path; nothing here throws or aborts on bad input.
//
// Writes replace a file atomically: the new content goes to a temporary file beside the target,
// is flushed to disk and then renamed over the target, so a crash or a failed write leaves either
// the old file or the new one, never a part of either.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/FileRead.h"
#include "engine/FilesResult.h"
#include "engine/Paths.h"

namespace engine {

// Whether a text write starts with the UTF-8 byte-order mark.
enum class Bom { Without, With };
// Whether a write creates the missing folders above the file.
enum class MissingFolders { Fail, Create };

struct DirectoryEntry {
    std::string name;
    bool isDirectory = false;
};

class Files {
public:
    static constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

    // The whole file as UTF-8 text; a leading byte-order mark is removed. The bytes are not
    // otherwise checked or changed. Only a regular file of at most `maxBytes` is read, and a
    // read never blocks (base::ReadFileBytes): a FIFO or a device is refused with the reason.
    static FileResult<std::string> ReadText(std::string_view path, size_t maxBytes = base::kMaxDataFileBytes);
    static FileResult<std::vector<uint8_t>> ReadBytes(std::string_view path, size_t maxBytes = base::kMaxDataFileBytes);

    static FileStatus WriteText(std::string_view path, std::string_view text, Bom bom = Bom::Without,
                                MissingFolders folders = MissingFolders::Fail);
    static FileStatus WriteBytes(std::string_view path, std::span<const uint8_t> bytes,
                                 MissingFolders folders = MissingFolders::Fail);

    // True for a file or a directory.
    static bool Exists(std::string_view path);
    static bool IsFile(std::string_view path);
    static bool IsDirectory(std::string_view path);

    // Removes a file; a file that is not there is not an error. A directory is refused.
    static FileStatus Delete(std::string_view path);
    // Removes an empty directory, or with recursive a directory and everything in it.
    static FileStatus DeleteDirectory(std::string_view path, bool recursive = false);
    // Creates the directory and its missing parents; an existing directory is not an error.
    static FileStatus CreateDirectories(std::string_view path);
    // The entries of a directory (not "." and ".."), sorted by name byte by byte.
    static FileResult<std::vector<DirectoryEntry>> ListDirectory(std::string_view path);

    // The same, for a relative path under the persistent or the package folder. The relative path
    // is checked (IsSafeRelativePath); text and byte writes here create missing folders.
    static FileResult<std::string> ReadText(Folder folder, std::string_view relative);
    static FileResult<std::vector<uint8_t>> ReadBytes(Folder folder, std::string_view relative);
    static FileStatus WriteText(Folder folder, std::string_view relative, std::string_view text,
                                Bom bom = Bom::Without);
    static FileStatus WriteBytes(Folder folder, std::string_view relative, std::span<const uint8_t> bytes);
    static bool Exists(Folder folder, std::string_view relative);
    static FileStatus Delete(Folder folder, std::string_view relative);

    // The text without a leading UTF-8 byte-order mark.
    static std::string_view StripBom(std::string_view text);
};

}  // namespace engine
