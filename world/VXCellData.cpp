/*
 * Converts a cell's record to and from its JSON dictionary, handing each prop and pedestrian
 * target to its own Data or SetData. Optional parts are left out when they hold nothing, and the
 * reader takes a missing key as the default. SetData fills the fields in place and stops at the
 * first bad item, so after false the record is part new and part old and should not be used.
 */
#include "world/VXCellData.h"

#include <cstdint>
#include <limits>

#include "core/QVTools.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonValue.h"
#include "world/VXCell.h"

// The cell pointer belongs to the running game only: Data does not write it and SetData leaves it
// alone.
VXCellData::VXCellData(int prefabId, VXCell* liveCell) : prefabid(prefabId), cell(liveCell) {}

JsonDict VXCellData::Data() const {
    JsonDict out;
    out.Set("id", prefabid);
    // The key is written even with an empty list, because its mere presence is what sets
    // destinations when read back.
    if (destinations) {
        JsonList dst;
        if (destassets)
            for (int slot : *destassets) dst.Add(slot);
        out.Set("dst", dst);
    }
    if (altitude != 0) out.Set("alt", altitude);
    if (!assets.empty()) {
        JsonList list;
        list.Reserve(assets.size());
        for (const VXAssetData& a : assets) list.Add(a.Data());
        out.Set("assets", list);
    }
    // Without targets the whole entry is dropped, so minnpcs and maxnpcs are not kept either and
    // read back as 0.
    if (npctargets && !npctargets->empty()) {
        JsonList targets;
        targets.Reserve(npctargets->size());
        for (const VXNPCData& n : *npctargets) targets.Add(n.Data());
        out.Set("npcs", JsonDict{{"min", minnpcs}, {"max", maxnpcs}, {"targets", targets}});
    }
    return out;
}

bool VXCellData::SetData(const JsonDict& dict) {
    prefabid = QVTools::GetDictInt("id", dict);

    if (const JsonValue* dst = dict.Find("dst")) {
        destinations = true;
        if (dst->IsList()) {
            if (destassets)
                destassets->clear();
            else
                destassets.emplace();
            const JsonList list = dst->AsList();
            destassets->reserve(list.size());
            for (const JsonValue& v : list) {
                // Slot bindings are plain integers; a fraction, a text or a number beyond 32
                // bits is a broken map, not something to round or wrap.
                if (!v.IsInt() && !v.IsLong()) return false;
                const std::int64_t n = v.AsLong();
                // The range is checked in 64 bits before the cast; 2147483648 is refused here,
                // where the cast would have changed its value.
                if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
                    return false;
                destassets->push_back(static_cast<int>(n));
            }
        }
    } else {
        destinations = false;
        if (destassets) destassets->clear();
    }

    altitude = dict.Has("alt") ? QVTools::GetDictInt("alt", dict) : 0;

    if (const JsonValue* a = dict.Find("assets")) {
        if (!a->IsList()) return false;
        assets.clear();
        const JsonList list = a->AsList();
        assets.reserve(list.size());
        for (const JsonValue& item : list) {
            if (!item.IsList()) return false;
            // A fresh object per item, added only once it has been read completely, so assets
            // never holds a half-read prop.
            VXAssetData ad;
            if (!ad.SetData(item.AsList())) return false;
            assets.push_back(std::move(ad));
        }
    } else {
        assets.clear();
    }

    if (const JsonValue* npcs = dict.Find("npcs")) {
        if (!npcs->IsDict()) return false;
        const JsonDict n = npcs->AsDict();
        minnpcs = QVTools::GetDictInt("min", n);
        maxnpcs = QVTools::GetDictInt("max", n);
        const JsonValue* t = n.Find("targets");
        if (!t || !t->IsList()) return false;
        if (npctargets)
            npctargets->clear();
        else
            npctargets.emplace();
        const JsonList list = t->AsList();
        npctargets->reserve(list.size());
        for (const JsonValue& item : list) {
            if (!item.IsList()) return false;
            VXNPCData nd;
            if (!nd.SetData(item.AsList())) return false;
            npctargets->push_back(std::move(nd));
        }
    } else {
        minnpcs = maxnpcs = 0;
        // The list stays present but empty, which Data treats the same as having none.
        if (npctargets) npctargets->clear();
    }
    return true;
}
