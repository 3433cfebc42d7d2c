/*
 * Appends text to log files in two ways: one call that opens, writes and closes for a single line,
 * and a class that keeps its descriptor between calls. The class remembers the device and inode it
 * opened, and each Append compares them with what the path names now before it writes. A failed
 * write closes the descriptor, so the following call starts from a new open. Failures come back as
 * a Status with the path and the system's reason.
 */
#include "services/log/LogFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/Paths.h"

namespace clientlog {

base::Status AppendLine(const std::string& path, std::string_view line) {
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (!file) return base::Status::Fail("cannot open " + path + " for appending: " + std::strerror(errno));
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size() && std::fputc('\n', file) != EOF;
    // Saved before fclose, which can overwrite errno; the stream is closed whether or not the
    // write succeeded.
    const int writeError = errno;
    // The stream is buffered, so a full disk may show only when fclose flushes; a failed close
    // therefore counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    if (!written) return base::Status::Fail("cannot write " + path + ": " + std::strerror(writeError));
    if (!closed) return base::Status::Fail("cannot write " + path + ": " + std::strerror(errno));
    return {};
}

base::Status AppendFile::Append(const std::string& path, std::string_view text, size_t& bytes) {
    bytes = 0;
    if (m_fd >= 0 && (path != m_path || !StillAt(path))) Close();
    if (m_fd < 0) {
        // What fopen's "ab" does: write only, every write at the end, created when missing.
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return base::Status::Fail("cannot open " + path + " for appending: " + std::strerror(errno));
        struct stat opened {};
        if (::fstat(fd, &opened) != 0) {
            const int statError = errno;
            ::close(fd);
            return base::Status::Fail("cannot open " + path + " for appending: " + std::strerror(statError));
        }
        m_fd = fd;
        m_path = path;
        // Device and inode together identify the file itself, whereas the path would still match
        // after the file was replaced.
        m_device = static_cast<uint64_t>(opened.st_dev);
        m_inode = static_cast<uint64_t>(opened.st_ino);
    }
    int writeError = 0;
    // write may take fewer bytes than offered: if 60 of 100 are taken, the next round offers the
    // remaining 40 from offset 60. An interrupted call is repeated with nothing counted.
    while (bytes < text.size()) {
        const ssize_t took = ::write(m_fd, text.data() + bytes, text.size() - bytes);
        if (took < 0 && errno == EINTR) continue;
        if (took <= 0) {
            // A return of zero sets no errno, so EIO is reported instead, and the loop ends rather
            // than spinning without progress.
            writeError = took < 0 ? errno : EIO;
            break;
        }
        bytes += static_cast<size_t>(took);
    }
    if (bytes == text.size()) return {};
    // The next attempt opens the file afresh.
    Close();
    return base::Status::Fail("cannot write " + path + ": " + std::strerror(writeError));
}

bool AppendFile::StillAt(const std::string& path) const {
    struct stat now {};
    return ::stat(path.c_str(), &now) == 0 && static_cast<uint64_t>(now.st_dev) == m_device &&
           static_cast<uint64_t>(now.st_ino) == m_inode;
}

void AppendFile::Close() {
    if (m_fd < 0) return;
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

std::string PersistentPath(std::string_view name) {
    // Before the folder is known there is no such path (never one under the file system's root).
    const std::string folder = engine::Paths::PersistentDataPath();
    return folder.empty() ? std::string() : folder + "/" + std::string(name);
}

}  // namespace clientlog
