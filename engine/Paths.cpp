/*
 * Holds three folder paths for the whole process behind one mutex and builds file paths from them.
 * InFolder takes a root through FolderPath, JoinChecked runs RelativePathProblem on the relative
 * part, and only then does Join put the two together, checking nothing itself. The getters hand
 * out copies made under the lock, so a path fetched earlier does not follow a later set call.
 */
#include "engine/Paths.h"

#include "base/AtomicFile.h"
#include "base/FileName.h"

#include <filesystem>
#include <mutex>

namespace engine {
namespace {

struct Folders {
    std::mutex mutex;
    std::string persistent;
    std::string package;
    std::string protectedStorage;
};

// A function-local static is built on first use, and the language makes that safe across threads,
// so a setter called during another file's static initialisation still finds the strings
// constructed.
Folders& folders() {
    static Folders f;
    return f;
}

std::string_view folderName(Folder folder) {
    return folder == Folder::Persistent ? "persistent data folder" : "package folder";
}

}  // namespace

bool IsPlainFileName(std::string_view name) { return base::IsPlainFileName(name); }

// The first problem found wins, and an empty result means the path is accepted. IsSafeRelativePath
// and JoinChecked both rely on that, so a new refusal must return a non-empty text.
std::string RelativePathProblem(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.find('\0') != std::string_view::npos) return "the path contains a NUL byte";
    if (path.front() == '/') return "the path is absolute";
    if (path.find('\\') != std::string_view::npos) return "the path contains a backslash";
    size_t start = 0;
    while (true) {
        size_t end = path.find('/', start);
        // Each pass cuts out the text between two slashes. For "a//b" the second pass has start 2
        // and end 2, giving an empty part; for "a/" the last pass starts at the end of the text
        // and is refused the same way.
        std::string_view part = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        if (part.empty()) return "the path has an empty part";
        if (part == "..") return "the path contains \"..\"";
        if (part == ".") return "the path contains \".\"";
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return "";
}

bool IsSafeRelativePath(std::string_view path) { return RelativePathProblem(path).empty(); }

std::string QuotePath(std::string_view path) { return base::QuotePath(path); }

void Paths::SetPersistentDataPath(std::string folder) {
    std::lock_guard lock(folders().mutex);
    folders().persistent = std::move(folder);
}

std::string Paths::PersistentDataPath() {
    std::lock_guard lock(folders().mutex);
    return folders().persistent;
}

void Paths::PersistentDataPath(std::string& into) {
    std::lock_guard lock(folders().mutex);
    into = folders().persistent;
}

void Paths::SetProtectedStoragePath(std::string folder) {
    std::lock_guard lock(folders().mutex);
    folders().protectedStorage = std::move(folder);
}

std::string Paths::ProtectedStoragePath() {
    std::lock_guard lock(folders().mutex);
    // Both strings are read under one lock, so the choice and the fallback come from the same
    // moment. With only the persistent folder set to "/data/save" the result is "/data/save.keys".
    if (!folders().protectedStorage.empty()) return folders().protectedStorage;
    return folders().persistent.empty() ? std::string() : folders().persistent + ".keys";
}

void Paths::SetStreamingAssetsPath(std::string folder) {
    std::lock_guard lock(folders().mutex);
    folders().package = std::move(folder);
}

std::string Paths::StreamingAssetsPath() {
    std::lock_guard lock(folders().mutex);
    return folders().package;
}

bool Paths::StreamingAssetsPathIs(std::string_view folder) {
    std::lock_guard lock(folders().mutex);
    return folders().package == folder;
}

std::string Paths::FolderPath(Folder folder) {
    // Takes no lock here because the getters do, and std::mutex must not be locked twice by one
    // thread.
    return folder == Folder::Persistent ? PersistentDataPath() : StreamingAssetsPath();
}

std::string Paths::Join(std::string_view first, std::string_view second) {
    std::string out(first);
    if (!out.empty() && out.back() != '/') out += '/';
    out += second;
    return out;
}

FileResult<std::string> Paths::JoinChecked(std::string_view folder, std::string_view relative) {
    if (folder.empty())
        return FileResult<std::string>::Fail("Malformed path " + QuotePath(relative) + ": no folder to join it to");
    if (folder.find('\0') != std::string_view::npos)
        return FileResult<std::string>::Fail("Malformed folder " + QuotePath(folder) + ": it contains a NUL byte");
    std::string problem = RelativePathProblem(relative);
    if (!problem.empty())
        return FileResult<std::string>::Fail("Malformed path " + QuotePath(relative) + ": " + problem);
    return Join(folder, relative);
}

FileResult<std::string> Paths::InFolder(Folder folder, std::string_view relative) {
    std::string root = FolderPath(folder);
    if (root.empty())
        return FileResult<std::string>::Fail("Cannot use " + QuotePath(relative) + ": the " +
                                             std::string(folderName(folder)) + " is not set");
    return JoinChecked(root, relative);
}

std::string Paths::ToFileUri(std::string_view path) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
    // When the absolute form cannot be found, the path goes into the URI as it was given instead
    // of raising an error.
    std::string text = ec ? std::string(path) : absolute.string();
    return "file://" + text;
}

}  // namespace engine
