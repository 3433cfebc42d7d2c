#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct Glyph {
    size_t byte = 0;   // where the character starts
    float width = 0;   // advance
    float height = 0;  // size of the cell
    bool tag = false;  // part of a rich-text tag: degenerate
    bool space = false;
    bool newline = false;
    Color color;
};

size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Code-point starts of the text, into `starts` (emptied first).
void CodePointsInto(std::string_view text, std::vector<size_t>& starts) {
    starts.clear();
    for (size_t i = 0; i < text.size();) {
        starts.push_back(i);
        size_t n = Utf8Length(static_cast<unsigned char>(text[i]));
        size_t j = i + 1;
        while (j < text.size() && j < i + n && (static_cast<unsigned char>(text[j]) & 0xC0) == 0x80) ++j;
        i = j;
    }
}

struct LineInfo {
    float width = 0;
    float height = 0;
};

// The working lists of a layout, kept between calls: labels change every frame (countdowns,
// damage numbers), and their lists would otherwise be made anew each time.
struct TextScratch {
    std::vector<size_t> starts;
    std::vector<Glyph> glyphs;
    std::vector<float> sizes;
    std::vector<Color> colors;
    std::vector<std::pair<size_t, size_t>> lines;  // [begin, end)
    std::vector<LineInfo> info;
    VertexHelper geometry;
};

float Number(std::string_view s) {
    std::string t(s);
    return std::strtof(t.c_str(), nullptr);
}

// The value after "key=" inside a tag body, up to a space or the end.
std::string_view Attribute(std::string_view body, std::string_view key) {
    size_t at = body.find(key);
    if (at == std::string_view::npos) return {};
    std::string_view v = body.substr(at + key.size());
    size_t end = v.find_first_of(" />");
    return v.substr(0, end);
}

}  // namespace

int32_t CharacterCount(std::string_view text) {
    thread_local std::vector<size_t> starts;
    CodePointsInto(text, starts);
    return static_cast<int32_t>(starts.size());
}

TextLayout GenerateText(std::string_view text, const TextSettings& s, VertexHelper* vh) {
    thread_local TextScratch scratch;
    std::vector<size_t>& starts = scratch.starts;
    CodePointsInto(text, starts);
    const size_t n = starts.size();
    std::vector<Glyph>& glyphs = scratch.glyphs;
    glyphs.assign(n, Glyph{});
    std::vector<float>& sizes = scratch.sizes;
    sizes.assign(1, static_cast<float>(s.fontSize));
    std::vector<Color>& colors = scratch.colors;
    colors.assign(1, s.color);
    for (size_t i = 0; i < n;) {
        const size_t b = starts[i];
        const char c = text[b];
        if (s.richText && c == '<') {
            const size_t close = text.find('>', b);
            if (close != std::string_view::npos) {
                const std::string_view body = text.substr(b + 1, close - b - 1);
                bool known = true;
                bool quad = false;
                if (body == "b" || body == "/b" || body == "i" || body == "/i" || body == "/material") {
                } else if (body.starts_with("color=")) {
                    colors.push_back(Color::FromHtml(body.substr(6)).value_or(colors.back()));
                } else if (body == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (body.starts_with("size=")) {
                    sizes.push_back(Number(body.substr(5)));
                } else if (body == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (body.starts_with("material=")) {
                } else if (body.starts_with("quad")) {
                    quad = true;
                } else {
                    known = false;
                }
                if (known) {
                    size_t j = i;
                    while (j < n && starts[j] <= close) {
                        glyphs[j] = Glyph{starts[j], 0, 0, true, false, false, colors.back()};
                        ++j;
                    }
                    if (quad) {
                        const std::string_view sizeText = Attribute(body, "size=");
                        const std::string_view widthText = Attribute(body, "width=");
                        const float size = sizeText.empty() ? sizes.back() : Number(sizeText);
                        const float ratio = widthText.empty() ? 1.0f : Number(widthText);
                        glyphs[i].tag = false;
                        glyphs[i].width = size * ratio;
                        glyphs[i].height = size;
                    }
                    i = j;
                    continue;
                }
            }
        }
        Glyph& g = glyphs[i];
        g.byte = b;
        g.color = colors.back();
        g.height = sizes.back();
        g.newline = c == '\n';
        g.space = c == ' ' || c == '\t';
        g.width = g.newline ? 0 : sizes.back();
        ++i;
    }

    // Lines: greedy by words when wrapping.
    const bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && s.rect.width > 0;
    const float maxWidth = s.rect.width;
    std::vector<std::pair<size_t, size_t>>& lines = scratch.lines;
    lines.clear();
    size_t lineBegin = 0;
    float lineWidth = 0;
    for (size_t i = 0; i < n;) {
        if (glyphs[i].newline) {
            lines.emplace_back(lineBegin, i + 1);
            lineBegin = i + 1;
            lineWidth = 0;
            ++i;
            continue;
        }
        if (glyphs[i].space || glyphs[i].tag) {
            lineWidth += glyphs[i].width;
            ++i;
            continue;
        }
        // A word: up to the next space or line break (tags inside belong to it).
        size_t j = i;
        float wordWidth = 0;
        while (j < n && !glyphs[j].space && !glyphs[j].newline) wordWidth += glyphs[j++].width;
        if (wrap && lineWidth + wordWidth > maxWidth && lineWidth > 0) {
            lines.emplace_back(lineBegin, i);
            lineBegin = i;
            lineWidth = 0;
        }
        if (wrap && wordWidth > maxWidth) {
            // Too long for any line: broken where it reaches the edge.
            for (size_t k = i; k < j; ++k) {
                if (lineWidth + glyphs[k].width > maxWidth && lineWidth > 0) {
                    lines.emplace_back(lineBegin, k);
                    lineBegin = k;
                    lineWidth = 0;
                }
                lineWidth += glyphs[k].width;
            }
        } else {
            lineWidth += wordWidth;
        }
        i = j;
    }
    if (lineBegin < n || lines.empty()) lines.emplace_back(lineBegin, n);

    std::vector<LineInfo>& info = scratch.info;
    info.assign(lines.size(), LineInfo{});
    float total = 0;
    float widest = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        float size = 0;
        for (size_t k = lines[l].first; k < lines[l].second; ++k) {
            info[l].width += glyphs[k].width;
            if (!glyphs[k].tag) size = std::max(size, glyphs[k].height);
        }
        if (size <= 0) size = static_cast<float>(s.fontSize);
        info[l].height = size * s.lineSpacing;
        total += info[l].height;
        widest = std::max(widest, info[l].width);
    }

    TextLayout measures;
    measures.characterCount = static_cast<int32_t>(n);
    measures.lineCount = static_cast<int32_t>(lines.size());
    measures.width = widest;
    measures.height = total;
    if (!vh) return measures;

    const int a = static_cast<int>(s.alignment);
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    const Rect& r = s.rect;
    const float firstTop = row == 0 ? r.yMax() : (row == 1 ? r.center().y + total / 2 : r.yMin() + total);
    const bool truncate = s.verticalOverflow == VerticalWrapMode::Truncate && r.height > 0;
    // Lines that do not fit the rectangle are not drawn (a small tolerance for rounding).
    size_t drawn = 0, quads = 0;
    for (float top = firstTop; drawn < lines.size(); ++drawn) {
        const float bottom = top - info[drawn].height;
        if (truncate && bottom < r.yMin() - 0.001f) break;
        quads += lines[drawn].second - lines[drawn].first;
        top = bottom;
    }
    // A new element's geometry (a label just made from a template) is built aside and copied
    // once, in lists of its size, instead of growing quad by quad.
    VertexHelper* out = vh;
    if (vh->currentVertCount() == 0 && vh->currentIndexCount() == 0 && vh->vertices().capacity() < 4 * quads) {
        out = &scratch.geometry;
        out->Clear();
    }
    float top = firstTop;
    for (size_t l = 0; l < drawn; ++l) {
        const float bottom = top - info[l].height;
        float x = column == 0 ? r.xMin() : (column == 1 ? r.center().x - info[l].width / 2 : r.xMax() - info[l].width);
        for (size_t k = lines[l].first; k < lines[l].second; ++k) {
            const Glyph& g = glyphs[k];
            const float h = g.tag ? 0 : g.height;
            const float gTop = g.tag ? bottom : bottom + h;
            const UIVertex quad[4] = {{{x, gTop, 0}, g.color, {0, 1}},
                                      {{x + g.width, gTop, 0}, g.color, {1, 1}},
                                      {{x + g.width, bottom, 0}, g.color, {1, 0}},
                                      {{x, bottom, 0}, g.color, {0, 0}}};
            out->AddUIVertexQuad(quad);
            x += g.width;
        }
        top = bottom;
    }
    if (out != vh) *vh = *out;
    return measures;
}

namespace {

// Whether two texts lay out alike: no tag in either, as many bytes, and where they differ a plain
// character (not a space, a line break or part of a multi-byte one) in both. Every plain
// character is a cell of the same size, so a countdown going from "3.2" to "3.1" keeps its
// geometry and its preferred size.
bool SameCells(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto plain = [](char c) { return c > ' ' && c < 0x7f; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == '<' || b[i] == '<') return false;
        if (a[i] != b[i] && (!plain(a[i]) || !plain(b[i]))) return false;
    }
    return true;
}

}  // namespace

void Text::SetText(std::string value) {
    if (value == m_Text) return;
    // Only a plain text: a derived one may build its geometry from the characters themselves.
    const bool sameGeometry = typeid(*this) == typeid(Text) && SameCells(m_Text, value);
    m_Text = std::move(value);
    if (!sameGeometry) SetAllDirty();
}

TextSettings Text::GetGenerationSettings() const {
    TextSettings s;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    const RectTransform* rt = rectTransform();
    s.rect = rt ? rt->rect() : Rect{};
    s.color = color;
    return s;
}

float Text::preferredWidth() const {
    TextSettings s = GetGenerationSettings();
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    return GenerateText(m_Text, s, nullptr).width;
}

float Text::preferredHeight() const {
    TextSettings s = GetGenerationSettings();
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return GenerateText(m_Text, s, nullptr).height;
}

void Text::OnPopulateMesh(VertexHelper& vh) { GenerateText(m_Text, GetGenerationSettings(), &vh); }

}  // namespace engine
