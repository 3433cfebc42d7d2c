/*
 * Reads and writes files in the persistent and package folders, computes MD5 texts and copies
 * directory trees. The writers and the copy report a failure both in the log and in the returned
 * status. The readers differ in how much they tell the caller: ReadPersisitentFile keeps a missing
 * file apart from an unreadable one, and LoadPersisitentFile builds on it but folds both into an
 * empty text.
 */
#include "core/XFile.h"

#include <filesystem>
#include <system_error>

#include "base/Log.h"
#include "core/FileMD5.h"
#include "engine/Files.h"
#include "engine/Paths.h"

namespace fs = std::filesystem;

namespace {

// Saves are small records; a larger file in their place is not read whole.
constexpr size_t kMaxSaveBytes = size_t{16} << 20;

base::Status Logged(base::Status status) {
    if (!status) base::LogError(status.Error());
    return status;
}

}  // namespace

base::Status XFile::CreatePersisitentFile(std::string_view name, std::string_view text) {
    // Text is written with a byte order mark, while the overload for bytes asks for none.
    return Logged(engine::Files::WriteText(engine::Folder::Persistent, name, text, engine::Bom::With));
}

base::Status XFile::CreatePersisitentFile(std::string_view name, std::span<const uint8_t> bytes) {
    return Logged(engine::Files::WriteBytes(engine::Folder::Persistent, name, bytes));
}

std::string XFile::LoadPersisitentFile(std::string_view name) {
    base::Result<std::optional<std::string>> text = ReadPersisitentFile(name);
    if (!text) {
        base::LogError(text.Error());
        return std::string();
    }
    // A missing file ends here as an empty text with nothing logged, unlike a failed read.
    return std::move(text).Value().value_or(std::string());
}

// There are three outcomes: a failed status when the name gives no path or the read fails, an
// empty optional when nothing is there, and otherwise the text. An existing empty file therefore
// counts as present.
base::Result<std::optional<std::string>> XFile::ReadPersisitentFile(std::string_view name) {
    engine::FileResult<std::string> path = engine::Paths::InFolder(engine::Folder::Persistent, name);
    if (!path) return path.Status();
    std::error_code ec;
    // A dangling link or a name of another kind is there all the same.
    if (!engine::Files::Exists(*path) && !fs::is_symlink(*path, ec)) return std::optional<std::string>();
    // The limit passed here is 16 * 2^20 = 16777216 bytes.
    engine::FileResult<std::string> text = engine::Files::ReadText(*path, kMaxSaveBytes);
    if (!text) return text.Status();
    return std::optional<std::string>(std::move(text).Value());
}

// Any failed read, a missing file included, gives nullopt and only an information line in the log.
std::optional<std::vector<uint8_t>> XFile::LoadPersisitentByteFile(std::string_view name) {
    engine::FileResult<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(engine::Folder::Persistent, name);
    if (!bytes) {
        base::LogInfo("ReadByteFile null : " + engine::Paths::Join(PersistentDataPath(), name));
        return std::nullopt;
    }
    return std::move(bytes).Value();
}

std::string XFile::PersistentDataPath() { return engine::Paths::PersistentDataPath(); }

// This is a file URI, not a plain path like PersistentDataPath, so it does not suit calls that
// expect a file system path.
std::string XFile::StreamingAssetsPath() { return engine::Paths::ToFileUri(engine::Paths::StreamingAssetsPath()); }

std::string XFile::GetFileMD5(std::string_view path) {
    // A path that is not a file gives an empty text silently; a file that cannot be read gives the
    // same but is logged.
    if (!engine::Files::IsFile(path)) return std::string();
    engine::FileResult<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(path);
    if (!bytes) {
        base::LogError(bytes.Error());
        return std::string();
    }
    return ::GetFileMD5(*bytes);
}

std::string XFile::GetFileMD5(std::span<const uint8_t> bytes) { return ::GetFileMD5(bytes); }

base::Status XFile::CreateStreamingAssetsFile(std::string_view name, std::string_view text) {
    return Logged(engine::Files::WriteText(engine::Folder::Package, name, text, engine::Bom::With));
}

// The copy is not atomic: a failure partway returns at once and leaves what was already copied in
// the target.
base::Status XFile::CopyAndReplaceDirectory(const std::string& source, const std::string& target) {
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        base::LogInfo("directory delete " + target);
        fs::remove(target, ec);
        if (ec) return Logged(base::Status::Fail("Cannot delete directory " + target + ": " + ec.message()));
    } else if (fs::exists(target, ec)) {
        base::LogInfo("file delete " + target);
        fs::remove(target, ec);
        if (ec) return Logged(base::Status::Fail("Cannot delete file " + target + ": " + ec.message()));
    }
    fs::create_directories(target, ec);
    if (ec) return Logged(base::Status::Fail("Cannot create directory " + target + ": " + ec.message()));
    base::LogInfo("create Dicrectory " + target);
    // If the source cannot be opened, the iterator equals its end, the body is skipped and ec is
    // reported after the loop. The target has already been created by then. File copies share ec,
    // but a failed one returns straight away.
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        const std::string to = engine::Paths::Join(target, entry.path().filename().string());
        if (entry.is_directory()) {
            // The nested call has already logged its failure, so the status is passed up without
            // Logged.
            if (base::Status s = CopyAndReplaceDirectory(entry.path().string(), to); !s) return s;
            base::LogInfo("copy dictory" + to);
        } else {
            fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing, ec);
            if (ec) return Logged(base::Status::Fail("Cannot copy file to " + to + ": " + ec.message()));
            base::LogInfo("copy file " + to);
        }
    }
    if (ec) return Logged(base::Status::Fail("Cannot list directory " + source + ": " + ec.message()));
    return base::Status();
}
