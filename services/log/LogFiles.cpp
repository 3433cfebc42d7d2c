#include "services/log/LogFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/Paths.h"

namespace clientlog {

base::Status AppendLine(const std::string& path, std::string_view line) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return base::Status::Fail("cannot open " + path + " for appending: " + std::strerror(errno));
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) return base::Status::Fail("cannot write " + path + ": " + std::strerror(writeError));
    if (!closed) return base::Status::Fail("cannot write " + path + ": " + std::strerror(errno));
    return {};
}

base::Status AppendLines(const std::string& path, std::string_view text, const std::vector<size_t>& ends,
                         size_t& written) {
    written = 0;
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return base::Status::Fail("cannot open " + path + " for appending: " + std::strerror(errno));
    // Unbuffered, so that the count of bytes the file took is known and tells the lines it holds.
    std::setvbuf(file, nullptr, _IONBF, 0);
    const size_t bytes = std::fwrite(text.data(), 1, text.size(), file);
    const int writeError = errno;
    while (written < ends.size() && ends[written] <= bytes) ++written;
    const bool closed = std::fclose(file) == 0;
    if (bytes != text.size()) return base::Status::Fail("cannot write " + path + ": " + std::strerror(writeError));
    if (!closed) return base::Status::Fail("cannot write " + path + ": " + std::strerror(errno));
    return {};
}

std::string PersistentPath(std::string_view name) {
    // Before the folder is known there is no such path (never one under the file system's root).
    const std::string folder = engine::Paths::PersistentDataPath();
    return folder.empty() ? std::string() : folder + "/" + std::string(name);
}

}  // namespace clientlog
