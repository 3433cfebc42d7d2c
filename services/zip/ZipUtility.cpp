/*
 * Collects files and folder trees as entries of an open libzip archive, which reaches the disk in
 * one step at the end. Zip opens the archive and hands each listed path to a Packer, whose methods
 * add entries and report failure as a logged line plus false. Packer only borrows the archive
 * handle, so Zip must end it on each way out, by zip_close or zip_discard. File contents are held
 * in memory until that close, so a large tree costs its full size.
 */
#include "services/zip/ZipUtility.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "base/Log.h"
#include "core/DateTime.h"
#include "core/GameTime.h"
#include "engine/Files.h"

namespace {

// A file's length must fit a signed 32-bit count.
constexpr size_t kMaxFileBytes = 2147483647;

// The end-of-directory record alone: an archive without entries (libzip writes none, it removes
// the file instead).
constexpr uint8_t kEmptyArchive[22] = {'P', 'K', 5, 6};

// Trailing slashes go first, so "maps/day/" gives "day" and not an empty name.
std::string LastComponent(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// An empty parent marks a top-level item, whose entry name must not begin with a slash.
std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

class Packer {
public:
    // The password is copied because libzip wants a terminated string, which a view does not
    // promise.
    Packer(zip_t* archive, std::string_view password) : m_archive(archive), m_password(password) {}

    bool AddFile(const std::string& parent, const std::string& path) {
        const std::string entry = Join(parent, LastComponent(path));
        auto bytes = engine::Files::ReadBytes(path, kMaxFileBytes);
        if (!bytes) return Fail("[ZipUtility.ZipFile]: ", bytes.Error());
        const std::vector<uint8_t>& content = bytes.Value();
        // libzip reads its sources when the archive is closed: it keeps (and frees) this copy.
        void* copy = std::malloc(std::max<size_t>(content.size(), 1));
        // At least one byte is requested above: malloc(0) may return null, and an empty file would
        // then look like lack of memory.
        if (!copy) return Fail("[ZipUtility.ZipFile]: ", "out of memory for " + path);
        if (!content.empty()) std::memcpy(copy, content.data(), content.size());
        // The last argument makes the source own the buffer and release it with free(), hence
        // malloc.
        zip_source_t* source = zip_source_buffer(m_archive, copy, content.size(), 1);
        if (!source) {
            std::free(copy);
            return Fail("[ZipUtility.ZipFile]: ", zip_strerror(m_archive));
        }
        // Entries go by last component, so listing "a/x.txt" and then "b/x.txt" leaves one
        // "x.txt", with the second content.
        const zip_int64_t index = zip_file_add(m_archive, entry.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // The archive takes over the source only when the add succeeds; after that it must not
            // be freed here.
            zip_source_free(source);
            return Fail("[ZipUtility.ZipFile]: ", entry + ": " + zip_strerror(m_archive));
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(m_archive, at, ZIP_CM_DEFLATE, 6) != 0 || !Stamp(at) ||
            (!m_password.empty() && zip_file_set_encryption(m_archive, at, ZIP_EM_AES_256, m_password.c_str()) != 0))
            return Fail("[ZipUtility.ZipFile]: ", entry + ": " + zip_strerror(m_archive));
        return true;
    }

    bool AddDirectory(const std::string& parent, const std::string& path) {
        const std::string entry = Join(parent, LastComponent(path));
        const zip_int64_t index = zip_dir_add(m_archive, (entry + "/").c_str(), ZIP_FL_ENC_UTF_8);
        if (index < 0 || !Stamp(static_cast<zip_uint64_t>(index)))
            return Fail("[ZipUtility.ZipDirectory]: ", entry + "/: " + zip_strerror(m_archive));
        auto listed = engine::Files::ListDirectory(path);
        if (!listed) return Fail("[ZipUtility.ZipDirectory]: ", listed.Error());
        // A file that cannot be packed is logged and left out; the folder still succeeds.
        for (const engine::DirectoryEntry& e : listed.Value())
            if (!e.isDirectory) AddFile(entry, path + "/" + e.name);
        // A subfolder's failure, unlike a file's, climbs through the recursion and ends the whole
        // pack.
        for (const engine::DirectoryEntry& e : listed.Value())
            if (e.isDirectory && !AddDirectory(entry, path + "/" + e.name)) return false;
        return true;
    }

private:
    static bool Fail(std::string_view prefix, const std::string& text) {
        base::LogError(std::string(prefix) + text);
        return false;
    }

    // The game clock's local time now, in the archive's date form (which starts in 1980).
    bool Stamp(zip_uint64_t index) {
        DateTime now = GameTime::GetCurrentDateTime();
        // The year has seven bits counted from 1980, so 1980 to 2107 is the range that fits.
        if (now.Year() < 1980) now = DateTime::FromParts(1980, 1, 1);
        if (now.Year() > 2107) now = DateTime::FromParts(2107, 12, 31, 23, 59, 58);
        // Seconds are stored halved to fit five bits: 13:45:30 gives 13<<11 | 45<<5 | 15 = 28079.
        const auto time = static_cast<zip_uint16_t>((now.Hour() << 11) | (now.Minute() << 5) | (now.Second() / 2));
        // For example, 15 March 2024 gives 44<<9 | 3<<5 | 15 = 22639.
        const auto date = static_cast<zip_uint16_t>(((now.Year() - 1980) << 9) | (now.Month() << 5) | now.Day());
        return zip_file_set_dostime(m_archive, index, time, date, 0) == 0;
    }

    zip_t* m_archive;
    std::string m_password;
};

}  // namespace

bool ZipUtility::Zip(const std::vector<std::string>& _fileOrDirectoryArray, std::string_view _outputPathName,
                     std::string_view _password, const ZipOverCallBack& _zipCallback) {
    // Each return goes through here, so the callback runs exactly once, early failures included.
    auto finish = [&](bool result) {
        if (_zipCallback) _zipCallback(result);
        return result;
    };
    if (_outputPathName.empty()) return finish(false);
    const std::string output(_outputPathName);
    int error = 0;
    zip_t* archive = zip_open(output.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_error_t why;
        // A failed open yields no handle to ask for a message, so the code is turned into text
        // through a separate error object.
        zip_error_init_with_code(&why, error);
        base::LogError("[ZipUtility.ZipFile]: cannot create " + output + ": " + zip_error_strerror(&why));
        zip_error_fini(&why);
        return finish(false);
    }
    Packer packer(archive, _password);
    for (const std::string& path : _fileOrDirectoryArray) {
        bool packed = false;
        if (engine::Files::IsDirectory(path))
            packed = packer.AddDirectory("", path);
        else if (engine::Files::IsFile(path))
            packed = packer.AddFile("", path);
        else
            base::LogError("[ZipUtility.ZipFile]: no file or folder at " + path);
        if (!packed) {
            // Nothing is written: an older archive at the path stays as it was.
            zip_discard(archive);
            return finish(false);
        }
    }
    // A packed item adds at least one entry, so zero means the list was empty.
    if (zip_get_num_entries(archive, 0) == 0) {
        zip_discard(archive);
        const engine::FileStatus written = engine::Files::WriteBytes(output, std::span<const uint8_t>(kEmptyArchive));
        if (!written) base::LogError("[ZipUtility.ZipFile]: " + written.Error());
        return finish(static_cast<bool>(written));
    }
    if (zip_close(archive) != 0) {
        base::LogError("[ZipUtility.ZipFile]: cannot write " + output + ": " + zip_strerror(archive));
        // A failed zip_close leaves the handle open, so it is still ours to discard, after its
        // message has been read.
        zip_discard(archive);
        return finish(false);
    }
    return finish(true);
}
