/*
 * Checks the path, fills a temporary file, flushes and closes it, and only then renames it over
 * the target, so each step runs only if the earlier ones succeeded. Failures come back as a Status
 * built from the saved errno. The conditional variant reads the old content first and goes through
 * the same write when it differs.
 */
#include "base/AtomicFile.h"

#include "base/FileRead.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace base {
namespace {

std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

Status Fail(std::string_view what, std::string_view path, int error) {
    return Status::Fail(std::string(what) + " " + QuotePath(path) + ": " + Reason(error));
}

// "out/Config.bin" gives "out", "/a" gives "/", and a bare "a" gives ".", so the result can always
// be opened as a folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// write may accept fewer bytes than asked, so the loop advances by what was taken and retries
// after a signal. On false, errno still holds the cause for the caller.
bool WriteFully(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

Status WriteFileAtomically(std::string_view path, std::span<const uint8_t> prefix, std::span<const uint8_t> bytes,
                           MissingFolders folders, FileAccess access) {
    if (Status ok = CheckFilePath(path); !ok) return ok;
    const std::string target(path);
    const std::string name = FileNameOf(target);
    // A path ending in a slash, such as "out/", yields an empty name and stops here, before any
    // folder is created.
    if (name.empty() || name == "." || name == "..")
        return Status::Fail("Malformed path " + QuotePath(path) + ": it does not name a file");
    const std::string folder = FolderOf(target);
    if (folders == MissingFolders::Create) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return Status::Fail("Cannot create folder " + QuotePath(folder) + ": " + ec.message());
    }

    // A unique temporary name in the same folder, so that the rename stays on one file system.
    static std::atomic<uint64_t> counter{0};
    const std::string temp = folder + "/." + name.substr(0, 200) + ".tmp-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter.fetch_add(1));
    // O_EXCL makes the open fail if the temporary name already exists, rather than overwrite that
    // file.
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, access == FileAccess::OwnerOnly ? 0600 : 0666);
    if (fd < 0) return Fail("Cannot write file", path, errno);
    int error = 0;
    if (!WriteFully(fd, prefix.data(), prefix.size()) || !WriteFully(fd, bytes.data(), bytes.size())) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    // Close runs even after an error so the descriptor is released, but an earlier error is the
    // one kept.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return Fail("Cannot write file", path, error);
    }
    // Make the rename itself durable; a failure here does not undo a finished replace.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

Status WriteFileIfChanged(std::string_view path, std::string_view text, MissingFolders folders) {
    // A failed read, as for a file that does not exist yet, falls through to the write.
    if (Result<std::string> old = ReadFileText(path, text.size()); old && *old == text) return {};
    return WriteFileAtomically(path, text, folders);
}

}  // namespace base
