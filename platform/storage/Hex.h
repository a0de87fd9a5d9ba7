#pragma once
#include <optional>
#include <string>
#include <string_view>

// Lower-case hexadecimal text of bytes, for storing any bytes in a JSON text file.
struct Hex {
    static std::string Encode(std::string_view bytes) {
        static constexpr char digits[] = "0123456789abcdef";
        std::string out;
        out.reserve(bytes.size() * 2);
        for (unsigned char c : bytes) {
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
        return out;
    }

    // None for an odd length or a character that is not a hexadecimal digit (either case).
    static std::optional<std::string> Decode(std::string_view hex) {
        if (hex.size() % 2 != 0) return std::nullopt;
        std::string out;
        out.reserve(hex.size() / 2);
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int high = Digit(hex[i]), low = Digit(hex[i + 1]);
            if (high < 0 || low < 0) return std::nullopt;
            out.push_back(static_cast<char>(high * 16 + low));
        }
        return out;
    }

private:
    static int Digit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
};
