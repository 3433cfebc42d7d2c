#pragma once
// Packs files and folder trees into one zip archive (libzip underneath): each listed path is one
// entry under its own name, a folder with its entry first, then its files in listing order, then
// its subfolders. Every entry is deflated at level 6 and stamped with the game clock's local time
// at the moment it is added (the client reads no wall clock). Synchronous, on the calling thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ZipUtility {
public:
    // Run once with the result before Zip returns.
    using ZipOverCallBack = std::function<void(bool)>;

    // Writes `_outputPathName` (an existing file is replaced) from the paths in order. A password
    // that is not empty protects the entries (AES-256). True when every item was packed and the
    // archive written; an empty list gives a valid empty archive. False for an empty output path,
    // a path that is neither a file nor a folder (the items after it are not looked at), a
    // top-level file that cannot be read, or an archive that cannot be written; a failed pack
    // leaves no new archive behind (libzip writes through a temporary file at the end).
    static bool Zip(const std::vector<std::string>& _fileOrDirectoryArray, std::string_view _outputPathName,
                    std::string_view _password = {}, const ZipOverCallBack& _zipCallback = {});
};
