#pragma once
#include <string>
#include <string_view>

// UTF-8 to code points and back, for the label's glyph lookup. Broken sequences read as
// U+FFFD, one per bad byte.
class Utf8 {
public:
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
};
