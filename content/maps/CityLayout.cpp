/*
 * Turns a parsed JSON dictionary into a CityLayout and checks it along the way. Read takes one
 * Reader through the sections in a fixed order: top-level values, areas, links, districts, special
 * cells, station signs. A Reader helper that meets bad input logs it, clears the shared ok flag
 * and hands back a usable value, so reading goes on and one run can report many problems. Only at
 * the end does Read look at ok and drop the whole layout if it is false. Some checks lean on this
 * order, since they compare an entry with the map name or with entries stored before it.
 */
#include "content/maps/CityLayout.h"

#include <cctype>
#include <cstdint>

#include "content/maps/PropIds.h"
#include "core/QVTools.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonList.h"
#include "platform/json/JsonValue.h"
#include "world/VXCellKey.h"

namespace {

// Carries the outcome of one Read. ok goes from true to false and is never set back, so a later
// good value can't hide an earlier failure.
struct Reader {
    bool ok = true;

    void Fail(const std::string& what) {
        Log::Error("CityLayout: " + what);
        ok = false;
    }

    // A value of the wrong type fails even when the list is optional; only a missing key is
    // accepted then, and it reads as an empty list.
    JsonList List(const JsonDict& d, std::string_view key, const std::string& where, bool required = true) {
        const JsonValue* v = d.Find(key);
        if (v && v->IsList()) return v->AsList();
        if (v || required) Fail(where + " needs a list \"" + std::string(key) + "\"");
        return JsonList();
    }

    // Fails on a missing key or a value that isn't a text, but an empty text passes. Callers that
    // can't use an empty one test for it themselves.
    std::string Text(const JsonDict& d, std::string_view key, const std::string& where) {
        const JsonValue* v = d.Find(key);
        if (v && v->IsString()) return v->AsString();
        Fail(where + " needs a text \"" + std::string(key) + "\"");
        return {};
    }

    // A text that may be left out: empty then.
    std::string OptionalText(const JsonDict& d, std::string_view key, const std::string& where) {
        if (!d.Has(key)) return {};
        return Text(d, key, where);
    }

    // Texts, one per entry of `count` things, or none at all.
    std::vector<std::string> Names(const JsonDict& d, std::string_view key, std::size_t count,
                                   const std::string& where) {
        std::vector<std::string> out;
        if (!d.Has(key)) return out;
        const JsonList l = List(d, key, where);
        for (std::size_t i = 0; i < l.size(); ++i)
            if (l[i].IsString())
                out.push_back(l[i].AsString());
            else
                Fail(where + ": \"" + std::string(key) + "\" must hold texts");
        // Entries that aren't texts were skipped above, so ["Main", 5] for two avenues leaves one
        // name and fails here as well.
        if (out.size() != count)
            Fail(where + ": \"" + std::string(key) + "\" needs " + std::to_string(count) + " names");
        return out;
    }

    CityLayout::Range Range(const JsonDict& d, std::string_view key, const std::string& where) {
        const JsonList l = List(d, key, where);
        // The default range runs from 0 to -1 and so contains nothing; that is what the caller
        // gets when the value is malformed.
        CityLayout::Range r;
        if (l.size() != 2 || !l[0].IsNumber() || !l[1].IsNumber()) {
            // Logged only while nothing has failed yet, since List may just have reported this key
            // as missing. ok ends up false either way.
            if (ok) Fail(where + ": \"" + std::string(key) + "\" must be [min, max]");
            return r;
        }
        r.min = l[0].AsInt();
        r.max = l[1].AsInt();
        // Equal ends are fine: [3, 3] is a range one cell wide.
        if (r.min > r.max) Fail(where + ": \"" + std::string(key) + "\" runs backwards");
        return r;
    }

    std::optional<VXCellKey::XY> Key(const JsonDict& d, std::string_view key, const std::string& where) {
        const std::string text = Text(d, key, where);
        std::optional<VXCellKey::XY> xy = VXCellKey::Parse(text);
        // Text has already reported a missing key and returned an empty text, so that case gets no
        // second message.
        if (!xy && !text.empty()) Fail(where + ": " + Log::Quote(text) + " is not a cell key");
        return xy;
    }

    // A whole number, or 0 and a failure when the key is there with anything else.
    std::int64_t Whole(const JsonDict& d, std::string_view key, const std::string& where) {
        const JsonValue* v = d.Find(key);
        if (!v) return 0;
        if (!v->IsInt() && !v->IsLong()) Fail(where + ": \"" + std::string(key) + "\" must be a whole number");
        return QVTools::GetDictLong(key, d);
    }

    // An optional list. An entry of the wrong type fails but still adds an element, so the result
    // is as long as the written list and callers can rely on its size.
    std::vector<int> Ints(const JsonDict& d, std::string_view key, const std::string& where) {
        std::vector<int> out;
        for (const JsonValue& v : List(d, key, where, false)) {
            if (!v.IsInt() && !v.IsLong()) Fail(where + ": \"" + std::string(key) + "\" must hold whole numbers");
            out.push_back(QVTools::GetInt(v));
        }
        return out;
    }

    // Turns prop names into prop ids. Unknown names fail and are left out; a name listed twice
    // gives its id twice.
    std::vector<int> Props(const JsonDict& d, std::string_view key, const std::string& where) {
        std::vector<int> out;
        for (const JsonValue& v : List(d, key, where, false)) {
            const PropIds::Info* info = v.IsString() ? PropIds::Find(std::string_view(v.AsString())) : nullptr;
            if (!info)
                Fail(where + ": unknown prop " + (v.IsString() ? Log::Quote(v.AsString()) : std::string("(not a name)")));
            else
                out.push_back(info->id);
        }
        return out;
    }

    // The objects of a list; anything else in it is a failure.
    std::vector<JsonDict> Objects(const JsonDict& d, std::string_view key, const std::string& where, bool required) {
        std::vector<JsonDict> out;
        for (const JsonValue& v : List(d, key, where, required)) {
            if (v.IsDict())
                out.push_back(v.AsDict());
            else
                Fail(where + ": \"" + std::string(key) + "\" must hold objects only");
        }
        return out;
    }
};

// The reverse of KindName: it compares the name with that of each kind in turn, so the spellings
// stand in one place and case matters. A new kind has to join this list as well as KindName, or
// layouts can't name it.
std::optional<CityLayout::Kind> KindOf(std::string_view name) {
    using K = CityLayout::Kind;
    for (K k : {K::FireStation, K::FuelStation, K::CarWash, K::TollGate, K::FerryGate, K::Roundabout, K::Lights})
        if (name == CityLayout::KindName(k)) return k;
    return std::nullopt;
}

}  // namespace

// CityMapBuilder appends ".json" to these names to get its file names, so dots and path separators
// have to stay out.
bool CityLayout::IsResourceName(std::string_view name) {
    if (name.empty()) return false;
    // The cast to unsigned char matters: isalnum is undefined for negative values, which a plain
    // char can hold for bytes beyond ASCII.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// These texts are also what a layout writes as a cell's kind and as the keys of "stationSigns", so
// changing one changes the input format. The default branch covers Lights.
const char* CityLayout::KindName(Kind kind) {
    switch (kind) {
        case Kind::FireStation:
            return "FireStation";
        case Kind::FuelStation:
            return "FuelStation";
        case Kind::CarWash:
            return "CarWash";
        case Kind::TollGate:
            return "TollGate";
        case Kind::FerryGate:
            return "FerryGate";
        case Kind::Roundabout:
            return "Roundabout";
        default:
            return "Lights";
    }
}

// The first match wins, so where districts overlap the one listed earlier applies, and a narrow
// one has to stand before a wider one. Needs at least one district, which holds for any layout
// that Read returned.
const CityLayout::District& CityLayout::DistrictAt(int x, int y) const {
    for (const District& d : districts)
        if (d.Contains(x, y)) return d;
    return districts.back();  // Read makes sure the last one takes the rest
}

// Null for a cell that has no entry. The pointer leads into the cells vector, so adding to that
// vector can invalidate it.
const CityLayout::Special* CityLayout::SpecialAt(int x, int y) const {
    for (const Special& s : cells)
        if (s.x == x && s.y == y) return &s;
    return nullptr;
}

std::optional<CityLayout> CityLayout::Read(const JsonDict& d) {
    Reader r;
    CityLayout out;
    out.map = r.Text(d, "map", "the layout");
    if (!out.map.empty() && !IsResourceName(out.map))
        r.Fail("map name " + Log::Quote(out.map) + " may hold only letters, digits, _ and -");
    // A missing version or seed reads as 0 and isn't a failure.
    out.version = static_cast<int>(r.Whole(d, "version", "the layout"));
    // A negative seed wraps round into the unsigned range: -1 becomes 18446744073709551615.
    out.seed = static_cast<std::uint64_t>(r.Whole(d, "seed", "the layout"));
    if (auto spawn = r.Key(d, "spawn", "the layout")) {
        out.spawnX = spawn->x;
        out.spawnY = spawn->y;
    }
    out.fireTable = r.Text(d, "fireTable", "the layout");

    for (const JsonDict& a : r.Objects(d, "areas", "the layout", true)) {
        Area area;
        area.name = r.Text(a, "name", "an area");
        const std::string where = "area " + Log::Quote(area.name);
        // Leaving the key out is the way to put an area's cells into the map itself; an empty text
        // fails the name check below.
        if (const JsonValue* s = a.Find("subLevel")) {
            area.subLevel = s->AsString();
            // The map and each sub-level become files in one folder, so equal names would make one
            // overwrite the other.
            if (!IsResourceName(area.subLevel) || area.subLevel == out.map)
                r.Fail(where + ": sub-level name " + Log::Quote(area.subLevel) +
                       " must differ from the map's and hold only letters, digits, _ and -");
            // The current area joins out.areas only at the end of the loop, so it is compared with
            // the earlier ones and not with itself.
            for (const Area& other : out.areas)
                if (!area.subLevel.empty() && other.subLevel == area.subLevel)
                    r.Fail(where + ": sub-level name " + Log::Quote(area.subLevel) + " is taken by area " +
                           Log::Quote(other.name));
        }
        area.x = r.Range(a, "x", where);
        area.y = r.Range(a, "y", where);
        area.ringLanes = QVTools::GetDictInt("ringLanes", a);
        if (area.ringLanes != 1 && area.ringLanes != 2) r.Fail(where + ": ringLanes must be 1 or 2");
        area.avenuesX = r.Ints(a, "avenuesX", where);
        area.avenuesY = r.Ints(a, "avenuesY", where);
        // Avenues must lie strictly inside, because the border cells carry the ring road. With x
        // from 0 to 10, avenues at 1 to 9 pass and 0 or 10 fail. The same holds for y below.
        for (int x : area.avenuesX)
            if (x <= area.x.min || x >= area.x.max)
                r.Fail(where + ": avenue x " + std::to_string(x) + " is not inside");
        for (int y : area.avenuesY)
            if (y <= area.y.min || y >= area.y.max)
                r.Fail(where + ": avenue y " + std::to_string(y) + " is not inside");
        area.ringName = r.OptionalText(a, "ringName", where);
        // Comes after the avenues because their count is what the names are checked against. The
        // street signs later use one index for both lists, so name i must belong to avenue i.
        area.avenueNamesX = r.Names(a, "avenueNamesX", area.avenuesX.size(), where);
        area.avenueNamesY = r.Names(a, "avenueNamesY", area.avenuesY.size(), where);
        out.areas.push_back(std::move(area));
    }
    if (out.areas.empty()) r.Fail("the layout has no areas");

    for (const JsonDict& l : r.Objects(d, "links", "the layout", false)) {
        Link link;
        link.name = r.Text(l, "name", "a link");
        auto from = r.Key(l, "from", "link " + Log::Quote(link.name));
        auto to = r.Key(l, "to", "link " + Log::Quote(link.name));
        // Both keys are read before this test, so a link with two bad ends has both reported.
        if (!from || !to) continue;
        link = {link.name, from->x, from->y, to->x, to->y};
        // One coordinate has to stay the same: 3_4 to 9_4 is straight, 3_4 to 9_6 is not. A link
        // from a cell to itself passes too.
        if (link.x0 != link.x1 && link.y0 != link.y1) r.Fail("link " + Log::Quote(link.name) + " is not straight");
        out.links.push_back(link);
    }

    for (const JsonDict& j : r.Objects(d, "districts", "the layout", true)) {
        District dist;
        dist.name = r.Text(j, "name", "a district");
        const std::string where = "district " + Log::Quote(dist.name);
        // A bound that is left out stays unset and means no limit that way: a district with only x
        // [0, 5] covers those columns at every y.
        if (j.Has("x")) dist.x = r.Range(j, "x", where);
        if (j.Has("y")) dist.y = r.Range(j, "y", where);
        dist.openness = QVTools::GetDictFloat("openness", j);
        dist.deadEnds = QVTools::GetDictBool("deadEnds", j);
        // Read only when present, so that the default of 0.5 survives; a plain assignment would
        // overwrite it.
        if (j.Has("joins")) dist.joins = QVTools::GetDictFloat("joins", j);
        dist.lights = QVTools::GetDictFloat("lights", j);
        dist.buildings = r.Props(j, "buildings", where);
        dist.buildingChance = QVTools::GetDictFloat("buildingChance", j);
        dist.trees = r.Props(j, "trees", where);
        dist.treeChance = QVTools::GetDictFloat("treeChance", j);
        dist.streetLights = QVTools::GetDictBool("streetLights", j);
        dist.parkedCars = QVTools::GetDictFloat("parkedCars", j);
        dist.hydrants = QVTools::GetDictFloat("hydrants", j);
        dist.water = QVTools::GetDictBool("water", j);
        dist.snow = QVTools::GetDictBool("snow", j);
        const std::vector<int> peds = r.Ints(j, "pedestrians", where);
        // Without the key both counts stay 0. A list of any other length, even an empty one, fails
        // below.
        if (peds.size() == 2) {
            dist.minPedestrians = peds[0];
            dist.maxPedestrians = peds[1];
        } else if (j.Has("pedestrians")) {
            r.Fail(where + ": \"pedestrians\" must be [min, max]");
        }
        dist.sign = r.OptionalText(j, "sign", where);
        // The sign stands in the district's middle cell, which is worked out from both ranges: x
        // [2, 7] gives 2 + 5 / 2 = 4.
        if (!dist.sign.empty() && (!dist.x || !dist.y)) r.Fail(where + ": a sign needs the district's x and y");
        // Once the chance comes up, a prop is picked from the list, so a chance above 0 needs
        // something to pick from. The same goes for trees.
        if (dist.buildingChance > 0 && dist.buildings.empty())
            r.Fail(where + " has a building chance but no buildings");
        if (dist.treeChance > 0 && dist.trees.empty()) r.Fail(where + " has a tree chance but no trees");
        out.districts.push_back(std::move(dist));
    }
    // The empty test comes first because back() on an empty vector is undefined. DistrictAt falls
    // back to the last district for cells that no other one contains.
    if (out.districts.empty() || out.districts.back().x || out.districts.back().y)
        r.Fail("the last district must have no bounds: it takes the rest of the map");

    for (const JsonDict& c : r.Objects(d, "cells", "the layout", false)) {
        Special s;
        auto at = r.Key(c, "at", "a special cell");
        if (!at) continue;
        s.x = at->x;
        s.y = at->y;
        const std::string where = "cell " + VXCellKey::Make(s.x, s.y);
        const std::string kind = r.Text(c, "kind", where);
        // An unknown kind leaves s.kind at Lights, which needs no axis, so one wrong name doesn't
        // bring a second message about the axis.
        if (auto k = KindOf(kind))
            s.kind = *k;
        else
            r.Fail(where + ": unknown kind " + Log::Quote(kind));
        // Only stations and gates have a road axis to choose; an "axis" given for a roundabout or
        // lights is ignored.
        if (s.OneLane()) {
            const std::string axis = r.Text(c, "axis", where);
            if (axis != "NS" && axis != "WE") r.Fail(where + ": axis must be NS or WE");
            s.northSouth = axis == "NS";
        }
        if (c.Has("price")) s.price = QVTools::GetDictFloat("price", c);
        // Has to run before the push_back below, or each cell would find itself.
        if (out.SpecialAt(s.x, s.y)) r.Fail(where + " is listed twice");
        out.cells.push_back(s);
    }

    if (const JsonValue* signs = d.Find("stationSigns")) {
        if (!signs->IsDict()) r.Fail("\"stationSigns\" must be an object of texts by station kind");
        // A value that isn't an object was reported above, and the loop then runs over an empty
        // dictionary.
        for (const auto& member : signs->IsDict() ? signs->AsDict() : JsonDict()) {
            const std::optional<Kind> k = KindOf(member.Key());
            // Gates, roundabouts and lights are known kinds but are refused here, as only the
            // three stations carry such a sign.
            if (!k || (*k != Kind::FireStation && *k != Kind::FuelStation && *k != Kind::CarWash))
                r.Fail("\"stationSigns\": " + Log::Quote(member.Key()) + " is not a kind of station");
            else if (!member.Value().IsString())
                r.Fail("\"stationSigns\": the sign of " + member.Key() + " must be a text");
            else
                out.stationSigns[*k] = member.Value().AsString();
        }
    }

    // The one place where the collected failures count: a layout with any problem is dropped
    // whole, so callers don't get a half-read one.
    if (!r.ok) return std::nullopt;
    return out;
}
