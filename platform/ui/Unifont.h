#pragma once
#include <array>
#include <cstdint>
#include <string>

// GNU Unifont's bitmap glyphs (16 pixels high, 8 or 16 wide), read from the hex file of Debian's
// unifont package the first time a glyph is needed, so labels show Chinese and Latin text as
// written. Without the file every glyph is drawn as a box (one warning is logged).
class Unifont {
public:
    static constexpr int height = 16;

    struct Glyph {
        int width = 8;
        std::array<std::uint16_t, 16> rows{};  // top row first, leftmost pixel in the high bit
        // y counts from the top row.
        bool Pixel(int x, int y) const {
            return x >= 0 && x < width && y >= 0 && y < 16 && ((rows[y] >> (15 - x)) & 1);
        }
    };

    // The glyph of a code point, or none (no such glyph, or no font file).
    static const Glyph* Find(char32_t codePoint);
    // Width in font pixels: the glyph's, or 8 for narrow and 16 for wide (East Asian) characters
    // the font lacks.
    static int Advance(char32_t codePoint);
    // Whether the font file could be read (reads it when not yet done).
    static bool Available();

    // $HYDRANT_UNIFONT when set, else the Debian package's file.
    static std::string DefaultPath();
    // Uses another file from the next lookup on (tests); an empty path restores the default.
    static void SetPath(std::string path);
};
