/*
 * Breaks text into lines of positioned glyphs and draws single glyphs from the bitmap font. Make
 * splits the text into coloured runs, decodes them and appends each glyph to the last line,
 * starting a new one at a newline or when maxWidth would be exceeded. Line state carries across
 * runs, so a colour change inside a word neither breaks it nor resets its position. Positions are
 * already scaled, while DrawGlyph takes the scale again to size the cell.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/render/Color32.h"
#include "platform/ui/ColorCodes.h"
#include "platform/ui/UICanvas.h"
#include "platform/ui/Unifont.h"
#include "platform/ui/Utf8.h"

TextLayout TextLayout::Make(std::string_view text, Color base, int fontSize, float maxWidth, bool encoding) {
    TextLayout layout;
    // Kept positive by the floor of 1, since every advance is multiplied by it.
    layout.scale = std::max(1, fontSize) / static_cast<float>(Unifont::height);
    layout.lineHeight = Unifont::height * layout.scale;
    std::vector<TextRun> runs =
        encoding ? ColorCodes::Parse(text, base) : std::vector<TextRun>{TextRun{std::string(text), base}};

    // There is at least one line, even for empty text, and the loop can rely on back().
    layout.lines.emplace_back();
    int lastBreak = -1;  // glyph index after the last space of the current line
    for (const TextRun& run : runs) {
        for (char32_t cp : Utf8::Decode(run.text)) {
            // Skipped so that a carriage return plus newline makes a single break.
            if (cp == U'\r') continue;
            if (cp == U'\n') {
                layout.lines.emplace_back();
                lastBreak = -1;
                continue;
            }
            Line* line = &layout.lines.back();
            const float advance = Unifont::Advance(cp) * layout.scale;
            // A maxWidth of 0 turns breaking off. An empty line accepts a glyph that is too wide,
            // as a new line would not help, and a space may overhang instead of starting a line.
            if (maxWidth > 0 && !line->glyphs.empty() && line->width + advance > maxWidth + 0.01f && cp != U' ') {
                Line next;
                // At width 40 with advances of 10, the d of "ab cde" overflows: lastBreak is 3, so
                // c moves down and "ab" stays with width 20. With no space in the line, the word
                // is split at the overflowing glyph.
                if (lastBreak > 0 && lastBreak < static_cast<int>(line->glyphs.size())) {
                    // Carry the overflowing word to the next line.
                    next.glyphs.assign(line->glyphs.begin() + lastBreak, line->glyphs.end());
                    line->glyphs.resize(static_cast<std::size_t>(lastBreak));
                }
                // Trailing spaces do not count.
                while (!line->glyphs.empty() && line->glyphs.back().codePoint == U' ') line->glyphs.pop_back();
                line->width = line->glyphs.empty() ? 0 : line->glyphs.back().x + line->glyphs.back().advance;
                float x = 0;
                // Carried glyphs still hold positions from the old line and are moved back to
                // start at 0.
                for (Glyph& g : next.glyphs) {
                    g.x = x;
                    x += g.advance;
                }
                next.width = x;
                layout.lines.push_back(std::move(next));
                // push_back may have reallocated the lines, leaving the old pointer invalid.
                line = &layout.lines.back();
                // What was carried follows the last space, so the new line has no break point yet.
                lastBreak = -1;
            }
            line->glyphs.push_back({cp, run.color, line->width, advance});
            line->width += advance;
            if (cp == U' ') lastBreak = static_cast<int>(line->glyphs.size());
        }
    }
    return layout;
}

float TextLayout::width() const {
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    return w;
}

void TextLayout::DrawGlyph(UICanvas& canvas, const Matrix4x4& localToWorld, float x, float y, float scale,
                           char32_t codePoint, Color color) {
    if (codePoint == U' ' || color.a <= 0) return;
    const Unifont::Glyph* glyph = Unifont::Find(codePoint);
    // A code point the font lacks still gets a cell of its advance width, matching the room Make
    // reserved.
    const int w = glyph ? glyph->width : Unifont::Advance(codePoint);
    const Color32 c = Color32::FromColor(color);
    const Rect cell(x, y, w * scale, Unifont::height * scale);
    canvas.DrawRect(localToWorld, cell, [&](float u, float v, Color32& out) {
        const int gx = std::min(w - 1, static_cast<int>(u * w));
        // Font rows count from the top while v grows upward, hence 1 - v. At v = 0 the product
        // equals the height, and min brings it back to the last row.
        const int gy = std::min(Unifont::height - 1, static_cast<int>((1 - v) * Unifont::height));
        bool on;
        if (glyph)
            on = glyph->Pixel(gx, gy);
        else  // no font: a hollow box
            on = (gx == 1 || gx == w - 2) ? (gy >= 2 && gy <= 13) : (gx > 1 && gx < w - 2 && (gy == 2 || gy == 13));
        if (on) out = c;
        return on;
    });
}
