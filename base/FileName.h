#pragma once
// Names of data files that arrive from outside (set-up records, server messages, table rows) are
// used only as plain names inside one known folder: never a path that could leave it.
#include <string_view>

namespace base {

// True for a non-empty name without a path separator ('/', '\\' or ':'), without a NUL or another
// control character, and other than "." or "..". Such a name stays inside the folder it is joined to.
inline bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

}  // namespace base
