#pragma once
// The log files' one write: open for appending (creating a missing file), the line and a line
// feed, close. The error names the path and the reason.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Result.h"

namespace clientlog {

base::Status AppendLine(const std::string& path, std::string_view line);

// A log file written every frame, kept open between writes: opening and closing it each frame
// cost more than the write. Each Append hands its bytes to the system at once (no buffer of our
// own), so a crash or an exit loses nothing that was appended. Before each write the path is
// looked up again: a file deleted, renamed away or replaced since (an upload's clean-up, a
// folder put in its place) is opened again, created when missing, as a fresh opening would.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile() { Close(); }
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    // Several lines at once, each with its line feed. `bytes` tells how many of the text's bytes
    // reached the file, also on an error, so that the caller knows the whole lines written.
    // Another path than the last closes the last.
    base::Status Append(const std::string& path, std::string_view text, size_t& bytes);
    void Close();

private:
    // Whether the kept descriptor is still the file at `path`.
    bool StillAt(const std::string& path) const;

    int m_fd = -1;
    std::string m_path;
    uint64_t m_device = 0;
    uint64_t m_inode = 0;
};

// The persistent folder + "/" + name; empty while no persistent folder is set.
std::string PersistentPath(std::string_view name);

}  // namespace clientlog
