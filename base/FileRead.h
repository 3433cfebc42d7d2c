#pragma once
// Reading a whole data file that comes from outside (the table file, maps, scripts, texts, table
// sources, downloads): only a regular file is read, its size is checked against a limit before a
// byte is read, and nothing blocks. A FIFO, a device (a link to /dev/zero), a directory or a file
// over the limit is refused at once with the reason; the buffer never grows past the limit.
//
//   base::Result<std::vector<uint8_t>> bytes = base::ReadFileBytes("data/Config.bin");
//   if (!bytes) fail(bytes.Error());   // "data/Config.bin: not a regular file: it is a FIFO"
//
// Every error names the file first, then the reason: "PATH: REASON", the path's unsafe bytes
// escaped (base::EscapeText).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

namespace base {

// The largest data file read by default: the table file's decompressed limit, which no other
// data file of the game comes near.
inline constexpr size_t kMaxDataFileBytes = size_t{1} << 30;

// A path that can name a file: not empty and without a NUL byte; the error says what is wrong.
Status CheckFilePath(std::string_view path);

// The whole file, at most `maxBytes` long.
Result<std::vector<uint8_t>> ReadFileBytes(std::string_view path, size_t maxBytes = kMaxDataFileBytes);
// The same as text (the bytes as they are: no byte-order mark is removed, nothing is checked).
Result<std::string> ReadFileText(std::string_view path, size_t maxBytes = kMaxDataFileBytes);

}  // namespace base
