#pragma once
// Replacing a whole file so that a crash or a failed write never leaves half of it: the content
// goes to a temporary file beside the target, is flushed to disk and renamed over the target.
// Saves, packed data files and generated sources are all written this way.
//
//   base::Status s = base::WriteFileAtomically("out/Config.bin", bytes);
//   if (!s) report(s.Error());   // "Cannot write file \"out/Config.bin\": No such file or directory"
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/Result.h"
#include "base/TextEscape.h"

namespace base {

// Whether a write creates the missing folders above the file.
enum class MissingFolders { Fail, Create };
// Who may read the new file: everyone the process's file mask allows, or its owner only (keys).
enum class FileAccess { Default, OwnerOnly };

// Writes `prefix` then `bytes` as the new content of `path`; with MissingFolders::Create the
// missing folders above it are made first. On failure the old file (if any) is left as it was
// and no temporary file remains. The error names the path and the reason.
Status WriteFileAtomically(std::string_view path, std::span<const uint8_t> prefix, std::span<const uint8_t> bytes,
                           MissingFolders folders = MissingFolders::Fail, FileAccess access = FileAccess::Default);
inline Status WriteFileAtomically(std::string_view path, std::span<const uint8_t> bytes,
                                  MissingFolders folders = MissingFolders::Fail) {
    return WriteFileAtomically(path, {}, bytes, folders);
}
inline Status WriteFileAtomically(std::string_view path, std::string_view text,
                                  MissingFolders folders = MissingFolders::Fail) {
    return WriteFileAtomically(path, {}, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, folders);
}

// WriteFileAtomically(path, text, folders) unless the file already holds exactly `text`, in which
// case it is left untouched (its time too): the build's generators rewrite only what changed, so an
// unchanged input rebuilds nothing.
Status WriteFileIfChanged(std::string_view path, std::string_view text, MissingFolders folders = MissingFolders::Fail);

}  // namespace base
