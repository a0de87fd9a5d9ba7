#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

class UICanvas;

// Lines of label text set in Unifont at a font size (the font's 16-pixel cell scaled to it),
// with the inline colour codes applied. Lines break at '\n' and, with a width limit, before the
// word (or, for text without spaces such as Chinese, the character) that would overflow.
class TextLayout {
public:
    struct Glyph {
        char32_t codePoint;
        Color color;
        float x;        // left edge from the line's start
        float advance;  // width
    };
    struct Line {
        std::vector<Glyph> glyphs;
        float width = 0;
    };

    std::vector<Line> lines;
    float scale = 1;  // font pixels to interface pixels
    float lineHeight = 16;

    // maxWidth 0 or less: no limit.
    static TextLayout Make(std::string_view text, Color base, int fontSize, float maxWidth, bool encoding = true);

    float width() const;
    float height() const { return lineHeight * static_cast<float>(lines.size()); }

    // Draws one glyph with its cell's lower-left corner at (x, y) of a local space.
    static void DrawGlyph(UICanvas& canvas, const Matrix4x4& localToWorld, float x, float y, float scale,
                          char32_t codePoint, Color color);
};
