// Names from outside (server lists, data files) are checked before they are joined to a folder:
// whatever the bytes, the check must not fail, and a name it accepts must stay inside the folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view name(reinterpret_cast<const char*>(data), size);
    bool plain = engine::IsPlainFileName(name);
    bool safe = engine::IsSafeRelativePath(name);
    if (plain && !safe) std::abort();
    auto joined = engine::Paths::JoinChecked("/base", name);
    if (joined.Ok() != safe) std::abort();
    if (joined.Ok()) {
        std::filesystem::path normal = std::filesystem::path(*joined).lexically_normal();
        auto relative = normal.lexically_relative("/base");
        if (relative.empty() || *relative.begin() == ".." || *relative.begin() == ".") std::abort();
    } else if (joined.Error().empty()) {
        std::abort();
    }
    for (char c : engine::QuotePath(name))
        if (static_cast<unsigned char>(c) < 0x20) std::abort();
    return 0;
}
