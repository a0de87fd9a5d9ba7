#pragma once
#include <string>
#include <vector>

#include "platform/ui/ColorCodes.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Widget.h"

// Text in the widget's rect, set in Unifont at fontSize pixels per line, in the widget's colour
// or the colours of its inline codes ("[FF0000]red[-] and back"). How text that does not fit
// behaves is the overflow: shrink the font (the default), clip, or resize the widget to the text
// (both ways, or only its height with lines broken at the width).
class Label : public Widget {
public:
    enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
    // Automatic follows the pivot: a left pivot aligns left, and so on.
    enum class Alignment { Automatic, Left, Center, Right };

    Alignment alignment = Alignment::Automatic;

    const std::string& text() const { return _text; }
    void SetText(std::string text);
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size);
    Overflow overflow() const { return _overflow; }
    void SetOverflow(Overflow overflow);
    // Whether the colour codes apply (else they are shown as written).
    bool supportEncoding() const { return _encoding; }
    void SetSupportEncoding(bool on);

    // The text as shown: without colour codes.
    std::string processedText() const;
    // The shown text in runs of one colour.
    std::vector<TextRun> runs() const;
    // The text as it is laid out in the rect (after shrinking or breaking lines).
    TextLayout layout() const;
    Vector2 printedSize() const;

    void Draw(UICanvas& canvas, float parentAlpha) const override;

private:
    void Refresh();

    std::string _text;
    int _fontSize = 16;
    Overflow _overflow = Overflow::ShrinkContent;
    bool _encoding = true;
};
