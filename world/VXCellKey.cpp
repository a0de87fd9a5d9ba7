#include "world/VXCellKey.h"

std::string VXCellKey::Make(int x, int y) { return std::to_string(x) + "_" + std::to_string(y); }

std::optional<int> VXCellKey::ParseCoordinate(std::string_view text) {
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Leading zeros are fine, but a run of them must not let a long text through unchecked:
    // the value is bounded while it is built.
    if (text.empty()) return std::nullopt;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
        if (v > kLimit) return std::nullopt;
    }
    return static_cast<int>(negative ? -v : v);
}

std::optional<VXCellKey::XY> VXCellKey::Parse(std::string_view key) {
    const std::size_t sep = key.find('_');
    if (sep == std::string_view::npos) return std::nullopt;
    std::optional<int> x = ParseCoordinate(key.substr(0, sep));
    std::optional<int> y = ParseCoordinate(key.substr(sep + 1));
    if (!x || !y) return std::nullopt;
    return XY{*x, *y};
}
