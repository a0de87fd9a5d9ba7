/*
 * Turns a prop into a positional JSON list and back, where only the list's length tells which
 * optional items it holds.
 */
#include "world/VXAssetData.h"

#include <optional>

#include "world/VXRecordInt.h"

JsonList VXAssetData::Data() const {
    JsonList out{idx, prefabid, pos0, pos1, rot};
    // The three go out together, so the length stays unambiguous: custom alone makes 6 items, a
    // height alone makes 8, and both make 9.
    if (pos2 != 0 || rot1 != 0 || rot2 != 0) {
        out.Add(pos2);
        out.Add(rot1);
        out.Add(rot2);
    }
    if (!custom.IsNull()) out.Add(custom);
    return out;
}

bool VXAssetData::SetData(const JsonList& list) {
    const std::size_t n = list.size();
    if (n < 5) return false;
    int* const head[] = {&idx, &prefabid, &pos0, &pos1, &rot};
    for (std::size_t i = 0; i < 5; ++i) {
        std::optional<int> v = VXRecordInt::Convert(list[i]);
        if (!v) return false;
        *head[i] = *v;
    }
    // The optional fields are cleared first, so an object that is read into twice keeps nothing
    // from its earlier record.
    pos2 = rot1 = rot2 = 0;
    custom = JsonValue();
    if (n == 6 || n == 7) {
        custom = list[5];  // a 7th item has no meaning
        return true;
    }
    if (n >= 8) {
        int* const tail[] = {&pos2, &rot1, &rot2};
        for (std::size_t i = 0; i < 3; ++i) {
            std::optional<int> v = VXRecordInt::Convert(list[5 + i]);
            if (!v) return false;
            *tail[i] = *v;
        }
        if (n >= 9) custom = list[8];
    }
    return true;
}

bool VXAssetData::Equals(const VXAssetData& other) const {
    return idx == other.idx && prefabid == other.prefabid && pos0 == other.pos0 && pos1 == other.pos1 &&
           pos2 == other.pos2 && rot == other.rot && rot1 == other.rot1 && rot2 == other.rot2;
}
