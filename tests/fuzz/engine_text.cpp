// Texts with rich-text tags arrive from downloads and mail: whatever the bytes, laying one out must
// not fail and must give four vertices per character drawn, never more than the text has.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    engine::TextSettings s;
    s.fontSize = 1 + data[0] % 40;
    s.richText = (data[1] & 1) != 0;
    s.horizontalOverflow = (data[1] & 2) ? engine::HorizontalWrapMode::Overflow : engine::HorizontalWrapMode::Wrap;
    s.verticalOverflow = (data[1] & 4) ? engine::VerticalWrapMode::Overflow : engine::VerticalWrapMode::Truncate;
    s.alignment = static_cast<engine::TextAnchor>((data[1] >> 3) % 9);
    s.rect = engine::Rect(0, -100, 20.0f + static_cast<float>(data[1] >> 4) * 10, 100);
    std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
    engine::VertexHelper vh;
    const engine::TextLayout l = engine::GenerateText(text, s, &vh);
    if (l.characterCount != engine::CharacterCount(text)) std::abort();
    if (vh.currentVertCount() % 4 != 0 || vh.currentVertCount() > 4 * l.characterCount) std::abort();
    if (s.verticalOverflow == engine::VerticalWrapMode::Overflow && vh.currentVertCount() != 4 * l.characterCount)
        std::abort();
    return 0;
}
