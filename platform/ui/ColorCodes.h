#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

// A stretch of label text in one colour.
struct TextRun {
    std::string text;
    Color color;
};

// The label's inline colour codes: "[RRGGBB]" (or "[RRGGBBAA]") starts a colour, "[-]" goes
// back to the colour before it; codes nest as a stack. A code's colour replaces the label's
// own colour; its alpha is multiplied by the label's. Brackets that form no code stay text.
class ColorCodes {
public:
    // The text as shown, without codes.
    static std::string Strip(std::string_view text);
    // The shown text in runs of one colour, starting from `base`; empty runs are left out.
    static std::vector<TextRun> Parse(std::string_view text, Color base);
    // "[RRGGBB]" for c.
    static std::string Encode(Color c);
    // Whether a code starts at text[pos]: its length and, for a colour code, the colour
    // (isPop for "[-]").
    static bool Match(std::string_view text, std::size_t pos, std::size_t& length, Color& color, bool& isPop);
};
