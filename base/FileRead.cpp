#include "base/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/TextEscape.h"

namespace base {
namespace {

std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

Status Fail(std::string_view path, const std::string& reason) { return Status::Fail(EscapeText(path) + ": " + reason); }

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Why open() failed; a missing file that is a link says where the link points.
std::string OpenFailure(const std::string& name, int error) {
    struct stat link {};
    if (error == ENOENT && ::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        std::string target(4096, '\0');
        const ssize_t n = ::readlink(name.c_str(), target.data(), target.size());
        target.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return "cannot open the file: it is a link to " + QuoteText(target) + ", which does not exist";
    }
    return "cannot open the file: " + Reason(error);
}

// The checks that need no byte of the file: the kind and the size.
std::string RefusalOf(const struct stat& st, size_t maxBytes) {
    if (!S_ISREG(st.st_mode)) return std::string("not a regular file: it is ") + KindOf(st.st_mode);
    if (static_cast<uint64_t>(st.st_size) > maxBytes)
        return "the file is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
               " bytes allowed";
    return {};
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

template <class Buffer>
Result<Buffer> ReadInto(std::string_view path, size_t maxBytes) {
    if (Status ok = CheckFilePath(path); !ok) return ok;
    const std::string name(path);
    // stat first, so that a FIFO or a device is never even opened; fstat after the open, so that
    // a file swapped in between is caught all the same.
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0) return Fail(path, OpenFailure(name, errno));
    if (std::string refused = RefusalOf(st, maxBytes); !refused.empty()) return Fail(path, refused);
    Fd fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return Fail(path, OpenFailure(name, errno));
    if (::fstat(fd.get(), &st) != 0) return Fail(path, "cannot read the file: " + Reason(errno));
    if (std::string refused = RefusalOf(st, maxBytes); !refused.empty()) return Fail(path, refused);

    // The buffer is the size that fstat gave; a file that grows while it is read still stops at
    // the limit, its extra bytes arriving through a small probe (so the full buffer is never
    // reallocated for the common check that nothing follows).
    Buffer data;
    data.resize(static_cast<size_t>(st.st_size));
    size_t have = 0;
    uint8_t probe[65536];
    for (;;) {
        const bool inBuffer = have < data.size();
        void* into = inBuffer ? static_cast<void*>(data.data() + have) : probe;
        const size_t room = inBuffer ? data.size() - have : sizeof probe;
        const ssize_t n = ::read(fd.get(), into, room);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(path, "cannot read the file: " + Reason(errno));
        }
        if (n == 0) break;
        if (!inBuffer) {
            if (have + static_cast<size_t>(n) > maxBytes)
                return Fail(path,
                            "the file grew past the " + std::to_string(maxBytes) + " bytes allowed while it was read");
            data.insert(data.end(), probe, probe + n);
        }
        have += static_cast<size_t>(n);
    }
    data.resize(have);
    return data;
}

}  // namespace

Status CheckFilePath(std::string_view path) {
    if (path.empty()) return Status::Fail("Malformed path \"\": the path is empty");
    if (path.find('\0') != std::string_view::npos)
        return Status::Fail("Malformed path " + QuotePath(path) + ": the path contains a NUL byte");
    return {};
}

Result<std::vector<uint8_t>> ReadFileBytes(std::string_view path, size_t maxBytes) {
    return ReadInto<std::vector<uint8_t>>(path, maxBytes);
}

Result<std::string> ReadFileText(std::string_view path, size_t maxBytes) {
    return ReadInto<std::string>(path, maxBytes);
}

}  // namespace base
