/*
 * Reads a sub-level's placement from the map and translates cell keys between its own grid and the
 * merged one. Both directions share Moved, which shifts a key by attach minus anchor, so
 * GetReverseKey undoes GetKey as long as the locations stay the same.
 */
#include "world/VXSubLevel.h"

#include <cmath>

#include "core/QVTools.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonValue.h"
#include "world/VXCellKey.h"

namespace {

// [x, y] of whole numbers written without a decimal point, within the key range.
std::optional<Vector2> ReadLocation(const JsonValue* v) {
    if (!v || !v->IsList()) return std::nullopt;
    const JsonList list = v->AsList();
    // Items after the second are ignored.
    if (list.size() < 2) return std::nullopt;
    float xy[2];
    for (std::size_t i = 0; i < 2; ++i) {
        const JsonValue& e = list[i];
        // A number written as 3.0 is refused here even though its value is whole.
        if (!e.IsInt() && !e.IsLong()) return std::nullopt;
        if (!VXCellKey::InRange(e.AsLong())) return std::nullopt;
        xy[i] = static_cast<float>(e.AsLong());
    }
    return Vector2(xy[0], xy[1]);
}

}  // namespace

std::shared_ptr<VXSubLevel> VXSubLevel::Read(const JsonDict& d) {
    const JsonValue* name = d.Find("name");
    if (!name) return nullptr;
    std::optional<Vector2> attach = ReadLocation(d.Find("attach"));
    std::optional<Vector2> anchor = ReadLocation(d.Find("anchor"));
    if (!attach || !anchor) return nullptr;
    auto s = std::make_shared<VXSubLevel>();
    // The name must be present but need not be a string; any other kind leaves Name empty.
    if (name->IsString()) s->Name = name->AsString();
    s->AttachLocation = *attach;
    s->AnchorLocation = *anchor;
    s->LoadCells = QVTools::GetDictBool("loadcells", d);
    s->LoadAssets = QVTools::GetDictBool("loadassets", d);
    return s;
}

// With attach x 10 and anchor x 2, sign 1 takes a key x of 3 to 3 + (10 - 2) = 11, and sign -1
// takes 11 back to 3.
std::optional<std::string> VXSubLevel::Moved(std::string_view dkey, int sign) const {
    std::optional<VXCellKey::XY> k = VXCellKey::Parse(dkey);
    if (!k) return std::nullopt;
    // The locations are whole numbers within the key range once read, but they are public
    // fields: round them and keep the sums in 64 bits before checking the range.
    auto whole = [](float f) -> std::optional<long long> {
        // NaN, infinities and huge values are dropped before the cast, which would be undefined
        // for them. The bound is deliberately loose, as the exact range test is made on the sums.
        if (!std::isfinite(f) || std::fabs(f) > 2.0f * VXCellKey::kLimit) return std::nullopt;
        return static_cast<long long>(std::nearbyint(f));
    };
    std::optional<long long> ax = whole(AttachLocation.x), ay = whole(AttachLocation.y);
    std::optional<long long> nx = whole(AnchorLocation.x), ny = whole(AnchorLocation.y);
    if (!ax || !ay || !nx || !ny) return std::nullopt;
    const long long x = k->x + sign * (*ax - *nx);
    const long long y = k->y + sign * (*ay - *ny);
    if (!VXCellKey::InRange(x) || !VXCellKey::InRange(y)) return std::nullopt;
    return VXCellKey::Make(static_cast<int>(x), static_cast<int>(y));
}

std::optional<std::string> VXSubLevel::GetKey(std::string_view dkey) const { return Moved(dkey, 1); }

std::optional<std::string> VXSubLevel::GetReverseKey(std::string_view dkey) const { return Moved(dkey, -1); }
