#include "platform/ui/ColorCodes.h"

#include <cctype>

namespace {
bool IsHex(std::string_view s) {
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

bool ColorCodes::Match(std::string_view text, std::size_t pos, std::size_t& length, Color& color, bool& isPop) {
    if (pos >= text.size() || text[pos] != '[') return false;
    if (text.substr(pos, 3) == "[-]") {
        length = 3;
        isPop = true;
        return true;
    }
    for (std::size_t digits : {6u, 8u}) {
        if (pos + digits + 1 >= text.size() || text[pos + digits + 1] != ']') continue;
        std::string_view hex = text.substr(pos + 1, digits);
        if (!IsHex(hex) || !Color::FromHex(hex, color)) continue;
        length = digits + 2;
        isPop = false;
        return true;
    }
    return false;
}

std::string ColorCodes::Strip(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        Color c;
        bool pop = false;
        if (Match(text, i, length, c, pop)) {
            i += length;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

std::vector<TextRun> ColorCodes::Parse(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    std::vector<Color> stack{base};
    std::string current;
    auto flush = [&] {
        if (!current.empty()) runs.push_back({std::move(current), stack.back()});
        current.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        Color c;
        bool pop = false;
        if (Match(text, i, length, c, pop)) {
            flush();
            if (pop) {
                if (stack.size() > 1) stack.pop_back();
            } else {
                c.a *= base.a;
                stack.push_back(c);
            }
            i += length;
            continue;
        }
        current.push_back(text[i++]);
    }
    flush();
    return runs;
}

std::string ColorCodes::Encode(Color c) { return "[" + Color::ToHex(c) + "]"; }
