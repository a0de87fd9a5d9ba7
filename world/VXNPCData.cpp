/*
 * Turns a pedestrian node into a flat JSON list and back: three fixed numbers, then the target
 * ids.
 */
#include "world/VXNPCData.h"

#include <optional>

#include "platform/json/JsonValue.h"
#include "world/VXRecordInt.h"

JsonList VXNPCData::Data() const {
    JsonList out{id, posx, posz};
    out.Reserve(3 + targets.size());
    for (int t : targets) out.Add(t);
    return out;
}

// After a false return, the fields and targets read before the bad item stay changed.
bool VXNPCData::SetData(const JsonList& list) {
    const std::size_t n = list.size();
    if (n < 3) return false;
    int* const head[] = {&id, &posx, &posz};
    for (std::size_t i = 0; i < 3; ++i) {
        std::optional<int> v = VXRecordInt::Convert(list[i]);
        if (!v) return false;
        *head[i] = *v;
    }
    for (std::size_t i = 3; i < n; ++i) {
        std::optional<int> v = VXRecordInt::Convert(list[i]);
        if (!v) return false;
        targets.push_back(*v);
    }
    return true;
}
