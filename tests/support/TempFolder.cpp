#include "support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace testsupport {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "client-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

namespace {

void RemoveAll(const std::string& path) {
    std::error_code ignored;
    // Folders a test made read-only must be writable again to be removed. Links are passed over:
    // changing the mode through one would change its target (a link to /dev/zero, say).
    for (auto it = std::filesystem::recursive_directory_iterator(path, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (!it->is_symlink(ignored))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
}

}  // namespace

TempFolder::~TempFolder() {
    RemoveAll(m_path);
    // A folder used as the saves folder gets the key store's folder beside it (the persistent
    // path followed by ".keys", engine::Paths::ProtectedStoragePath): it is the test's too.
    RemoveAll(m_path + ".keys");
}

std::string TempFolder::File(std::string_view relative) const { return m_path + "/" + std::string(relative); }

}  // namespace testsupport
