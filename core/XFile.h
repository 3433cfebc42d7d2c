#pragma once
// Text and byte files of the persistent folder (saves, downloads) and their digests, over
// engine::Files: every write replaces the file atomically, texts are written with the UTF-8
// byte-order mark and read without it. Names are relative paths the client makes itself
// ("Device.data", "Res/common"); a name that would leave the folder is refused (logged).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"

class XFile {
public:
    static base::Status CreatePersisitentFile(std::string_view name, std::string_view text);
    static base::Status CreatePersisitentFile(std::string_view name, std::span<const uint8_t> bytes);
    // The whole file as text; "" when it does not exist (or cannot be read or is over 16 MB,
    // which is logged).
    static std::string LoadPersisitentFile(std::string_view name);
    // The same, telling apart a file that is not there (nullopt) from one that is there but cannot
    // be read whole (the error, "PATH: REASON": a directory, no permission, over 16 MB). Logs
    // nothing: for the readers that must not take such a file for none and write over it.
    static base::Result<std::optional<std::string>> ReadPersisitentFile(std::string_view name);
    // nullopt when the file does not exist, logged "ReadByteFile null : " + path.
    static std::optional<std::vector<uint8_t>> LoadPersisitentByteFile(std::string_view name);

    static std::string PersistentDataPath();
    // The package folder as an address the web reader takes ("file:///...").
    static std::string StreamingAssetsPath();

    // 32 lower-case hexadecimal digits; "" when the file does not exist.
    static std::string GetFileMD5(std::string_view path);
    static std::string GetFileMD5(std::span<const uint8_t> bytes);

    // As CreatePersisitentFile, into the package folder.
    static base::Status CreateStreamingAssetsFile(std::string_view name, std::string_view text);
    // Replaces `target` by a copy of the directory `source`, logging each step. An existing
    // target directory must be empty.
    static base::Status CopyAndReplaceDirectory(const std::string& source, const std::string& target);
};
