#pragma once
// A text element. Headless glyphs have a fixed advance: every character is a square cell of
// fontSize pixels, lines are fontSize * lineSpacing apart. The geometry has four vertices per
// character of the text (top-left, top-right, bottom-right, bottom-left), so vertex 4 * i is the
// first corner of character i. With rich text on, the characters of a tag ("<color=#fff>",
// "</b>", ...) get degenerate quads (all four corners at the pen, no advance), except that the
// first character of "<quad ... size=S width=W />" is a placeholder S * W wide and S high.
// Lines wrap at the rectangle's width (between words; a word longer than a line is broken) unless
// horizontalOverflow is Overflow; "\n" starts a new line. Characters are UTF-8 code points.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};
enum class HorizontalWrapMode : int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : int32_t { Truncate = 0, Overflow = 1 };
enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// The settings a text is laid out with.
struct TextSettings {
    int32_t fontSize = 14;
    float lineSpacing = 1;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Rect rect;  // where the lines are placed (local space)
    Color color = Color::white();
};

struct TextLayout {
    int32_t characterCount = 0;  // code points
    int32_t lineCount = 0;
    float width = 0;   // of the widest line
    float height = 0;  // of all lines
};

// Lays a text out into vertices (appended to vh); the measures of the result.
TextLayout GenerateText(std::string_view text, const TextSettings& settings, VertexHelper* vh);
// Code points of a UTF-8 text (a byte that starts no sequence counts as one).
int32_t CharacterCount(std::string_view text);

class Text : public Graphic {
public:
    Text() = default;
    Text(const Text&) = default;

    const std::string& text() const { return m_Text; }
    // Marks the geometry dirty when it changes.
    virtual void SetText(std::string value);

    std::string font = "Arial";  // the font's name
    int32_t fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int32_t resizeTextMinSize = 10;
    int32_t resizeTextMaxSize = 40;

    // The size the whole text needs: on one line per "\n" / wrapped at the current width.
    float preferredWidth() const;
    float preferredHeight() const;
    TextSettings GetGenerationSettings() const;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    std::string m_Text;
};

}  // namespace engine
