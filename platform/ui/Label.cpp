/*
 * Lays a string out as glyph lines and draws them in the widget's rect. layout() is the centre:
 * printedSize, Refresh and Draw each call it, and it builds a new TextLayout on every call, so
 * nothing is cached here. Each setter stores its value and then runs Refresh, which in the two
 * resizing modes writes the measured size back into width and height. Draw only reads that size,
 * so a change that affects measurement must be followed by Refresh to keep rect and text in step.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/ui/UICanvas.h"

void Label::SetText(std::string text) {
    // Equal text returns before Refresh, so setting the same string repeatedly costs one
    // comparison and no layout.
    if (text == _text) return;
    _text = std::move(text);
    Refresh();
}

void Label::SetFontSize(int size) {
    // At least 1, which is also the size at which the shrinking loop in layout() stops.
    _fontSize = std::max(1, size);
    Refresh();
}

void Label::SetOverflow(Overflow overflow) {
    _overflow = overflow;
    Refresh();
}

void Label::SetSupportEncoding(bool on) {
    _encoding = on;
    Refresh();
}

std::string Label::processedText() const { return _encoding ? ColorCodes::Strip(_text) : _text; }

std::vector<TextRun> Label::runs() const {
    if (!_encoding) return {TextRun{_text, color}};
    return ColorCodes::Parse(_text, color);
}

TextLayout Label::layout() const {
    switch (_overflow) {
        case Overflow::ResizeFreely:
            return TextLayout::Make(_text, color, _fontSize, 0, _encoding);
        case Overflow::ResizeHeight:
        case Overflow::ClampContent:
            return TextLayout::Make(_text, color, _fontSize, static_cast<float>(width), _encoding);
        case Overflow::ShrinkContent: {
            // Tries one pixel size after another, from the set size downward, with a full layout
            // for each. Size 1 is returned whether it fits or not, which guarantees an end.
            for (int size = _fontSize;; --size) {
                TextLayout l = TextLayout::Make(_text, color, size, static_cast<float>(width), _encoding);
                // Width is tested as well as height because a single glyph can be wider than the
                // rect even with line breaking. The 0.01 absorbs float rounding.
                if (size <= 1 || (l.height() <= height + 0.01f && l.width() <= width + 0.01f)) return l;
            }
        }
    }
    return TextLayout::Make(_text, color, _fontSize, 0, _encoding);
}

Vector2 Label::printedSize() const {
    TextLayout l = layout();
    return {l.width(), l.height()};
}

void Label::Refresh() {
    if (_overflow == Overflow::ResizeFreely) {
        TextLayout l = layout();
        // Rounded up so the whole-number rect is never smaller than the text: a width of 32.5
        // gives 33.
        width = static_cast<int>(std::ceil(l.width()));
        height = static_cast<int>(std::ceil(l.height()));
    } else if (_overflow == Overflow::ResizeHeight) {
        // Reads the current width to break the lines and changes only the height.
        height = static_cast<int>(std::ceil(layout().height()));
    }
}

void Label::Draw(UICanvas& canvas, float parentAlpha) const {
    if (_text.empty()) return;
    const TextLayout l = layout();
    const Rect r = localRect();
    const Matrix4x4 m = transform().localToWorldMatrix();
    const Vector2 p = pivotOffset();
    // Share of a line's spare width that goes to its left; Automatic keeps the pivot's own
    // fraction.
    float align = p.x;
    if (alignment == Alignment::Left) align = 0;
    if (alignment == Alignment::Center) align = 0.5f;
    if (alignment == Alignment::Right) align = 1;
    // Lines stand from the top of the block; the block sits in the rect by the pivot.
    float top = r.yMax() - (r.height - l.height()) * (1 - p.y);
    for (const TextLayout::Line& line : l.lines) {
        top -= l.lineHeight;
        // top is now the lower edge of this line. A line that would cross the bottom of the rect
        // is left out whole, along with those after it.
        if (_overflow == Overflow::ClampContent && top < r.yMin() - 0.01f) break;
        // Each line is aligned by its own width: in a rect 100 wide, a line of 60 at align 0.5
        // starts 20 from the left.
        const float x0 = r.xMin() + (r.width - line.width) * align;
        for (const TextLayout::Glyph& g : line.glyphs) {
            Color c = g.color;
            c.a *= parentAlpha;
            TextLayout::DrawGlyph(canvas, m, x0 + g.x, top, l.scale, g.codePoint, c);
        }
    }
}
