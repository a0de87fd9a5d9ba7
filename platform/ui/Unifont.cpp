/*
 * Reads a font file of one glyph per line into a list sorted by code point and finds glyphs by
 * binary search. Lookups go through Load, which reads the file once and remembers failure as well,
 * so a missing file costs one try until SetPath resets the shared FontState. Find returns pointers
 * into that list, so SetPath makes earlier ones invalid.
 */
#include "platform/ui/Unifont.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/engine/Log.h"

namespace {
struct Entry {
    char32_t codePoint;
    Unifont::Glyph glyph;
};

struct FontState {
    std::string path;
    bool loaded = false;
    bool available = false;
    std::vector<Entry> glyphs;  // by code point
};

// Never deleted, so static objects can still look up glyphs while the program exits.
FontState& State() {
    static FontState* s = new FontState();
    return *s;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A line is a code point, a colon and the rows in hex: "0041:" with 32 digits is code point 65, 8
// wide, two digits a row; 64 digits make it 16 wide. Other lines answer false and may leave out
// partly written.
bool ParseLine(const std::string& line, Entry& out) {
    auto colon = line.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 6) return false;
    char32_t cp = 0;
    for (std::size_t i = 0; i < colon; ++i) {
        int v = HexValue(line[i]);
        if (v < 0) return false;
        cp = cp * 16 + static_cast<char32_t>(v);
    }
    std::size_t digits = line.size() - colon - 1;
    while (digits > 0 && (line[colon + digits] == '\r' || line[colon + digits] == ' ')) --digits;
    int width = digits == 32 ? 8 : digits == 64 ? 16 : 0;
    if (width == 0) return false;
    const int perRow = width / 4;
    out.codePoint = cp;
    out.glyph.width = width;
    for (int row = 0; row < 16; ++row) {
        unsigned bits = 0;
        for (int k = 0; k < perRow; ++k) {
            int v = HexValue(line[colon + 1 + static_cast<std::size_t>(row * perRow + k)]);
            if (v < 0) return false;
            bits = bits * 16 + static_cast<unsigned>(v);
        }
        // Narrow rows move to the high byte, 0x18 to 0x1800, so that Pixel finds the leftmost
        // pixel in bit 15 at both widths.
        out.glyph.rows[static_cast<std::size_t>(row)] = static_cast<std::uint16_t>(width == 8 ? bits << 8 : bits);
    }
    return true;
}

void Load() {
    FontState& s = State();
    if (s.loaded) return;
    // Set before reading, so a failed load is not tried again at each glyph.
    s.loaded = true;
    if (s.path.empty()) s.path = Unifont::DefaultPath();
    std::ifstream in(s.path);
    if (!in) {
        Log::Warning("Unifont: no font file at " + s.path + "; text is drawn as boxes");
        return;
    }
    std::string line;
    Entry entry;
    while (std::getline(in, line))
        if (ParseLine(line, entry)) s.glyphs.push_back(entry);
    // Find needs this order. Being stable, it lets the first of two lines for one code point win.
    std::stable_sort(s.glyphs.begin(), s.glyphs.end(),
                     [](const Entry& a, const Entry& b) { return a.codePoint < b.codePoint; });
    s.available = !s.glyphs.empty();
    if (!s.available) Log::Warning("Unifont: no glyphs in " + s.path + "; text is drawn as boxes");
}

// U+4E2D lies in 0x2E80..0xA4CF, so Advance gives it 16 pixels even with no font loaded.
bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x20000 && cp <= 0x3FFFD);
}
}  // namespace

std::string Unifont::DefaultPath() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("HYDRANT_UNIFONT"); env && *env) return env;
    return "/usr/share/unifont/unifont.hex";
}

void Unifont::SetPath(std::string path) {
    FontState& s = State();
    s.path = std::move(path);
    s.loaded = false;
    s.available = false;
    s.glyphs.clear();
}

bool Unifont::Available() {
    Load();
    return State().available;
}

const Unifont::Glyph* Unifont::Find(char32_t codePoint) {
    Load();
    const auto& glyphs = State().glyphs;
    auto it = std::lower_bound(glyphs.begin(), glyphs.end(), codePoint,
                               [](const Entry& e, char32_t cp) { return e.codePoint < cp; });
    // The search stops at the first code point not below the wanted one, which may be a later
    // glyph.
    if (it == glyphs.end() || it->codePoint != codePoint) return nullptr;
    return &it->glyph;
}

int Unifont::Advance(char32_t codePoint) {
    if (const Glyph* g = Find(codePoint)) return g->width;
    return IsWide(codePoint) ? 16 : 8;
}
