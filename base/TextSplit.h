#pragma once
// Cutting texts of the data files at a separator, as String.Split does. The pieces view the text.
#include <string_view>
#include <vector>

namespace base {

// Split into `pieces` (cleared first), so that a walk over many texts reuses one list.
inline void SplitInto(std::string_view text, char separator, std::vector<std::string_view>& pieces) {
    pieces.clear();
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Every piece between separators, empty ones included ("a,,b" gives "a", "", "b"; "" gives "").
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    SplitInto(text, separator, pieces);
    return pieces;
}

// Only the non-empty pieces, in order (a piece of blanks is not empty).
inline std::vector<std::string_view> SplitSkippingEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace base
