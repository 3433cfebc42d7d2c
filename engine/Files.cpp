/*
 * Reads, writes, lists and deletes files by path, turning each failure into an error text or, in
 * the yes-or-no queries, into false. Reads and writes go to the base layer; the rest runs on
 * std::filesystem in its error_code form, or on unlink. The overloads that take a Folder first
 * resolve the relative path through Paths::InFolder and then run their plain-path counterpart. No
 * state is kept between calls, so an answer about the disk may be out of date by the next call.
 */
#include "engine/Files.h"

#include "base/AtomicFile.h"
#include "base/FileRead.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string reason(int error) { return std::error_code(error, std::generic_category()).message(); }

FileStatus checkPath(std::string_view path) { return base::CheckFilePath(path); }

// Takes the error number as an argument, so the caller reads errno before the string building here
// can change it.
FileStatus fail(std::string_view what, std::string_view path, int error) {
    return FileStatus::Fail(std::string(what) + " " + QuotePath(path) + ": " + reason(error));
}

base::MissingFolders baseFolders(MissingFolders folders) {
    return folders == MissingFolders::Create ? base::MissingFolders::Create : base::MissingFolders::Fail;
}

std::span<const uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

}  // namespace

// The result is a view into the caller's buffer, so it must not outlive it.
std::string_view Files::StripBom(std::string_view text) {
    return text.starts_with(Utf8Bom) ? text.substr(Utf8Bom.size()) : text;
}

FileResult<std::string> Files::ReadText(std::string_view path, size_t maxBytes) {
    auto data = base::ReadFileText(path, maxBytes);
    if (!data) return data;
    // The mark is three bytes: EF BB BF 41 becomes "A". It is stripped after the read, so it
    // counts towards maxBytes.
    if (data->starts_with(Utf8Bom)) data.Value().erase(0, Utf8Bom.size());
    return data;
}

FileResult<std::vector<uint8_t>> Files::ReadBytes(std::string_view path, size_t maxBytes) {
    return base::ReadFileBytes(path, maxBytes);
}

FileStatus Files::WriteText(std::string_view path, std::string_view text, Bom bom, MissingFolders folders) {
    // The mark travels as a separate prefix, so the text need not be copied to put it in front.
    std::span<const uint8_t> prefix = bom == Bom::With ? asBytes(Utf8Bom) : std::span<const uint8_t>();
    return base::WriteFileAtomically(path, prefix, asBytes(text), baseFolders(folders));
}

FileStatus Files::WriteBytes(std::string_view path, std::span<const uint8_t> bytes, MissingFolders folders) {
    return base::WriteFileAtomically(path, {}, bytes, baseFolders(folders));
}

bool Files::Exists(std::string_view path) {
    if (!checkPath(path)) return false;
    std::error_code ec;
    // With an error_code the query does not throw on a file system error; a path that cannot be
    // examined counts as absent.
    return fs::exists(fs::path(path), ec);
}

bool Files::IsFile(std::string_view path) {
    if (!checkPath(path)) return false;
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

bool Files::IsDirectory(std::string_view path) {
    if (!checkPath(path)) return false;
    std::error_code ec;
    return fs::is_directory(fs::path(path), ec);
}

FileStatus Files::Delete(std::string_view path) {
    if (auto ok = checkPath(path); !ok) return ok;
    // unlink needs a terminating zero, which a string_view does not promise.
    std::string name(path);
    if (IsDirectory(path)) return FileStatus::Fail("Cannot delete file " + QuotePath(path) + ": it is a directory");
    // ENOENT counts as success, so a file that vanishes after the check above is no failure.
    if (::unlink(name.c_str()) != 0 && errno != ENOENT) return fail("Cannot delete file", path, errno);
    return {};
}

FileStatus Files::DeleteDirectory(std::string_view path, bool recursive) {
    if (auto ok = checkPath(path); !ok) return ok;
    // Without this test remove would also delete a plain file, and remove_all would report success
    // for a missing path.
    if (!IsDirectory(path))
        return FileStatus::Fail("Cannot delete directory " + QuotePath(path) + ": no such directory");
    std::error_code ec;
    if (recursive)
        fs::remove_all(fs::path(path), ec);
    else
        fs::remove(fs::path(path), ec);
    if (ec) return FileStatus::Fail("Cannot delete directory " + QuotePath(path) + ": " + ec.message());
    return {};
}

FileStatus Files::CreateDirectories(std::string_view path) {
    if (auto ok = checkPath(path); !ok) return ok;
    std::error_code ec;
    fs::create_directories(fs::path(path), ec);
    if (ec) return FileStatus::Fail("Cannot create folder " + QuotePath(path) + ": " + ec.message());
    if (!IsDirectory(path))
        return FileStatus::Fail("Cannot create folder " + QuotePath(path) + ": a file is in the way");
    return {};
}

FileResult<std::vector<DirectoryEntry>> Files::ListDirectory(std::string_view path) {
    if (auto ok = checkPath(path); !ok) return ok;
    std::error_code ec;
    fs::directory_iterator it(fs::path(path), ec);
    if (ec)
        return FileResult<std::vector<DirectoryEntry>>::Fail("Cannot list directory " + QuotePath(path) + ": " +
                                                             ec.message());
    std::vector<DirectoryEntry> entries;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        // A separate error_code keeps a failed type query from ending the listing; that entry
        // stays, with isDirectory false.
        std::error_code typeError;
        entries.push_back({it->path().filename().string(), it->is_directory(typeError)});
    }
    // A failed increment also turns the iterator into the end iterator, so the loop can end
    // without reaching its break; the error is caught here.
    if (ec)
        return FileResult<std::vector<DirectoryEntry>>::Fail("Cannot list directory " + QuotePath(path) + ": " +
                                                             ec.message());
    // Directory order is unspecified; comparing bytes puts "Z" (5A) before "a" (61) and "10"
    // before "9".
    std::sort(entries.begin(), entries.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return entries;
}

FileResult<std::string> Files::ReadText(Folder folder, std::string_view relative) {
    auto path = Paths::InFolder(folder, relative);
    if (!path) return path;
    return ReadText(*path);
}

FileResult<std::vector<uint8_t>> Files::ReadBytes(Folder folder, std::string_view relative) {
    auto path = Paths::InFolder(folder, relative);
    if (!path) return path.Status();
    return ReadBytes(*path);
}

FileStatus Files::WriteText(Folder folder, std::string_view relative, std::string_view text, Bom bom) {
    auto path = Paths::InFolder(folder, relative);
    if (!path) return path.Status();
    return WriteText(*path, text, bom, MissingFolders::Create);
}

FileStatus Files::WriteBytes(Folder folder, std::string_view relative, std::span<const uint8_t> bytes) {
    auto path = Paths::InFolder(folder, relative);
    if (!path) return path.Status();
    return WriteBytes(*path, bytes, MissingFolders::Create);
}

bool Files::Exists(Folder folder, std::string_view relative) {
    auto path = Paths::InFolder(folder, relative);
    // A refused relative path gives false too, the same answer as a missing file.
    return path && Exists(*path);
}

FileStatus Files::Delete(Folder folder, std::string_view relative) {
    auto path = Paths::InFolder(folder, relative);
    if (!path) return path.Status();
    return Delete(*path);
}

}  // namespace engine
