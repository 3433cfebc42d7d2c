#pragma once
// The two folders the client reads and writes: the persistent data folder (saves, downloads,
// preferences; writable) and the package folder (files shipped with the client, read-only in
// practice). Both are set at start-up (the client program from --data, tests from temporary
// folders); until then they are empty and every lookup in them reports an error.
//
// Names that come from outside (server lists, data files) are joined only through the checked
// forms below, so that no such name can reach outside its folder.
#include <string>
#include <string_view>

#include "engine/FilesResult.h"

namespace engine {

enum class Folder { Persistent, Package };

// One path component: not empty, not "." or "..", no "/" or "\", no NUL.
bool IsPlainFileName(std::string_view name);
// One or more plain file names joined by single "/"; not absolute, no empty parts.
bool IsSafeRelativePath(std::string_view path);
// Why a relative path is refused, or "" when it is safe; used in error texts.
std::string RelativePathProblem(std::string_view path);
// The path in double quotes with unsafe bytes escaped (base::QuotePath), for error texts.
std::string QuotePath(std::string_view path);

class Paths {
public:
    // Safe from any thread.
    static void SetPersistentDataPath(std::string folder);
    static std::string PersistentDataPath();
    // The same into the caller's string, reusing its room: for a reader that asks every frame.
    static void PersistentDataPath(std::string& into);
    // The platform's protected credential storage (where the key store keeps its key); unless
    // set, the persistent folder's path followed by ".keys", beside it ("" without one).
    static void SetProtectedStoragePath(std::string folder);
    static std::string ProtectedStoragePath();
    // The package folder (streaming assets).
    static void SetStreamingAssetsPath(std::string folder);
    static std::string StreamingAssetsPath();
    // StreamingAssetsPath() == folder, without a copy of the path.
    static bool StreamingAssetsPathIs(std::string_view folder);
    static std::string FolderPath(Folder folder);

    // Joins two parts with one "/", inserted only when the first does not already end in one (an
    // empty first part gives the second as it is). No checks: for names the program made itself.
    static std::string Join(std::string_view first, std::string_view second);
    // Joins a folder and a relative path from outside; refuses malformed paths with an error that
    // says why. The folder itself must not be empty.
    static FileResult<std::string> JoinChecked(std::string_view folder, std::string_view relative);
    // JoinChecked under one of the two folders; an unset folder is an error.
    static FileResult<std::string> InFolder(Folder folder, std::string_view relative);
    // "file://" followed by the path made absolute (not percent-encoded: web fetches take it back
    // as it is).
    static std::string ToFileUri(std::string_view path);
};

}  // namespace engine
