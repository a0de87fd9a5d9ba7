/*
 * Pins down how JsonDict behaves: insertion order, shared handles, removal during iteration,
 * copying and the null handle. The small tests use fixed keys and read the result back through
 * Keys, Get, Has and Find. The larger ones build keys from numbers or cell coordinates and run at
 * several sizes, because the dictionary looks keys up through a hash index only once it is big
 * enough. The random test applies the same edits to a JsonDict and to a plain unordered_map and
 * compares the two as it goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/json/JsonDict.h"

namespace {
using Keys = std::vector<std::string>;

// The underscore keeps pairs apart: (1, 23) gives 1_23 and (12, 3) gives 12_3, which would both be
// 123 without it.
std::string CellKey(int x, int y) { return std::to_string(x) + "_" + std::to_string(y); }
// Built with append: GCC 12 warns falsely (-Wrestrict) on "literal" + std::to_string(...).
std::string NumberedKey(int i) { return std::string("k").append(std::to_string(i)); }

TEST(JsonDict, DefaultIsANewEmptyDictionary) {
    JsonDict a;
    JsonDict b;
    EXPECT_FALSE(a.IsNull());
    EXPECT_TRUE(a.empty());
    // SameAs compares identity, so two empty dictionaries made separately differ.
    EXPECT_FALSE(a.SameAs(b));
    // Copying a JsonDict copies the handle, not the entries: the key set through alias appears in
    // a, and b stays empty.
    JsonDict alias = a;
    alias.Set("k", 1);
    EXPECT_EQ(a.Get("k"), JsonValue(1));
    EXPECT_TRUE(b.empty());
}

TEST(JsonDict, InsertionOrderThroughSetRemoveAndIndexer) {
    JsonDict d;
    d.Set("b", 1);
    d.Set("a", 2);
    d.Set(std::string("c"), 3);
    EXPECT_EQ(d.Keys(), (Keys{"b", "a", "c"}));
    d.Set("b", "replaced");  // keeps its place
    EXPECT_EQ(d.Keys(), (Keys{"b", "a", "c"}));
    EXPECT_EQ(d.Get("b").AsString(), "replaced");
    EXPECT_TRUE(d.Remove("b"));
    EXPECT_FALSE(d.Remove("b"));
    EXPECT_EQ(d.Keys(), (Keys{"a", "c"}));
    d.Set("b", 4);  // a removed key comes back at the end
    d["z"];         // the indexer inserts null
    d["a"] = 5;
    EXPECT_EQ(d.Keys(), (Keys{"a", "c", "b", "z"}));
    EXPECT_TRUE(d.Has("z"));
    EXPECT_TRUE(d.Get("z").IsNull());
    EXPECT_EQ(d.Get("a"), JsonValue(5));
    EXPECT_EQ(d.size(), 4u);

    JsonValue out;
    EXPECT_TRUE(d.TryGet("c", out));
    EXPECT_EQ(out, JsonValue(3));
    // For a missing key TryGet returns false, Find returns nullptr and Get returns a null value.
    // Get alone can't tell that from the null stored under "z"; Has and Find can.
    EXPECT_FALSE(d.TryGet("missing", out));
    EXPECT_EQ(d.Find("missing"), nullptr);
    EXPECT_TRUE(d.Get("missing").IsNull());

    // A repeated key in the initialiser acts like a second Set: x takes the value 3 but keeps its
    // first place.
    JsonDict dup{{"x", 1}, {"y", 2}, {"x", 3}};
    EXPECT_EQ(dup.Keys(), (Keys{"x", "y"}));
    EXPECT_EQ(dup.Get("x"), JsonValue(3));
}

TEST(JsonDict, IterationBindsKeysAndLetsValuesChange) {
    JsonDict d{{"a", 1}, {"b", 2}, {"c", 3}};
    for (auto& [key, value] : d) value = value.AsInt() * 10;
    std::string seen;
    for (const auto& [key, value] : d) seen += key + "=" + std::to_string(value.AsInt()) + ";";
    EXPECT_EQ(seen, "a=10;b=20;c=30;");
    // The const overload is iterated with bindings by value. seen is not cleared, so "abc" lands
    // behind the earlier text.
    for (auto [key, value] : static_cast<const JsonDict&>(d)) seen += key;
    EXPECT_EQ(seen, "a=10;b=20;c=30;abc");
    JsonDict::ConstIterator it = d.begin();
    EXPECT_EQ(it->Key(), "a");
    EXPECT_EQ(std::distance(d.begin(), d.end()), 3);
}

TEST(JsonDict, RemovingWhileIteratingVisitsTheRestInOrder) {
    for (int count : {6, 40}) {  // below and above the hash index
        JsonDict d;
        for (int i = 0; i < count; ++i) d.Set(NumberedKey(i), i);
        Keys visited;
        for (auto& [key, value] : d) {
            visited.push_back(key);
            // Removes the entry the loop stands on, through a reference to its own key. With count
            // 6 this drops k0, k2 and k4, yet all six keys are visited and k1, k3, k5 remain.
            if (value.AsInt() % 2 == 0) d.Remove(key);
        }
        ASSERT_EQ(visited.size(), static_cast<std::size_t>(count));
        Keys expected;
        for (int i = 1; i < count; i += 2) expected.push_back(NumberedKey(i));
        EXPECT_EQ(d.Keys(), expected);
        for (int i = 0; i < count; ++i) EXPECT_EQ(d.Has(NumberedKey(i)), i % 2 == 1);
    }
}

// Random Set / Remove / indexer / lookups against a plain model, over key spaces that keep the
// dictionary small, around the hash-index threshold, and at city-map size.
TEST(JsonDict, MatchesAModelUnderRandomEdits) {
    // Keys are pairs of coordinates, so the sides allow at most 4, 16 and 3600 different keys. Few
    // keys mean many repeated sets and removals of the same one.
    for (int side : {2, 4, 60}) {
        SCOPED_TRACE(testing::Message() << "side " << side);
        std::mt19937 random(1234u + static_cast<unsigned>(side));
        std::uniform_int_distribution<int> coordinate(0, side - 1);
        std::uniform_int_distribution<int> operation(0, 9);

        struct Slot {
            long order;
            int value;
        };
        std::unordered_map<std::string, Slot> model;
        // Grows only when a key is new to the model. A key that is removed and set again gets a
        // higher number, which matches its return at the end of the dictionary.
        long nextOrder = 0;
        JsonDict d;
        // Sorts the model by order number and expects Keys() to list the same sequence.
        auto checkOrder = [&] {
            std::vector<std::pair<long, std::string>> byOrder;
            for (const auto& [key, slot] : model) byOrder.emplace_back(slot.order, key);
            std::sort(byOrder.begin(), byOrder.end());
            Keys expected;
            for (const auto& entry : byOrder) expected.push_back(entry.second);
            ASSERT_EQ(d.Keys(), expected);
        };

        for (int step = 0; step < 40000; ++step) {
            const std::string key = CellKey(coordinate(random), coordinate(random));
            const int op = operation(random);
            // Looked up before the edit, so it tells whether the key was present when the step
            // began. The branches below rely on that for both the expected result and the order
            // number.
            auto found = model.find(key);
            // Out of ten operations four are Set, three Remove, one the indexer and two a lookup.
            if (op < 4) {
                d.Set(key, step);
                if (found == model.end())
                    model[key] = {nextOrder++, step};
                else
                    found->second.value = step;
            } else if (op < 7) {
                EXPECT_EQ(d.Remove(key), found != model.end());
                if (found != model.end()) model.erase(found);
            } else if (op < 8) {
                d[key] = step;
                if (found == model.end())
                    model[key] = {nextOrder++, step};
                else
                    found->second.value = step;
            } else {
                const JsonValue* value = d.Find(key);
                ASSERT_EQ(value != nullptr, found != model.end()) << key;
                if (value) {
                    EXPECT_EQ(value->AsInt(), found->second.value) << key;
                }
            }
            ASSERT_EQ(d.size(), model.size());
            // The size is cheap to compare after every step; the order needs a sort of the whole
            // model, so it is compared only at steps 0, 5000 and so on, and once after the loop.
            if (step % 5000 == 0) checkOrder();
        }
        checkOrder();
        for (const auto& [key, slot] : model) EXPECT_EQ(d.Get(key).AsInt(), slot.value) << key;
    }
}

TEST(JsonDict, LargeMapLookupsAndRemovals) {
    constexpr int side = 80;  // 6400 cells
    JsonDict cells;
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) cells.Set(CellKey(x, y), JsonDict{{"X", x}, {"Y", y}});
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(side * side));
    // Drop every cell with odd x (the streamed city moving on), then add a new row.
    for (int x = 1; x < side; x += 2)
        for (int y = 0; y < side; ++y) ASSERT_TRUE(cells.Remove(CellKey(x, y)));
    // x equals 80 here, a column that did not exist before, so these 80 keys must follow the 3200
    // that are left.
    for (int y = 0; y < side; ++y) cells.Set(CellKey(side, y), JsonDict{{"X", side}, {"Y", y}});

    // Runs up to and including side to cover the added cells. The removed odd columns must be
    // absent, not merely null, hence Find and not Get.
    for (int x = 0; x <= side; ++x)
        for (int y = 0; y < side; ++y) {
            const JsonValue* cell = cells.Find(CellKey(x, y));
            ASSERT_EQ(cell != nullptr, x % 2 == 0 || x == side) << CellKey(x, y);
            if (cell) {
                EXPECT_EQ(cell->AsDict().Get("Y").AsInt(), y);
            }
        }
    std::vector<std::string> expected;
    for (int x = 0; x < side; x += 2)
        for (int y = 0; y < side; ++y) expected.push_back(CellKey(x, y));
    for (int y = 0; y < side; ++y) expected.push_back(CellKey(side, y));
    EXPECT_EQ(cells.Keys(), expected);
}

TEST(JsonDict, CopyIsShallowDeepCopyIsNot) {
    JsonList assets{1};
    JsonDict cell{{"Assets", assets}, {"Name", "c"}};
    // The copy has entries of its own but shares the list inside them. Renaming cell therefore
    // leaves it at "c", while the item added to assets raises its list to 2; the deep copy keeps
    // 1.
    JsonDict shallow = cell.Copy();
    JsonDict deep = cell.DeepCopy();
    EXPECT_FALSE(shallow.SameAs(cell));
    EXPECT_TRUE(shallow.Get("Assets").AsList().SameAs(assets));
    EXPECT_FALSE(deep.Get("Assets").AsList().SameAs(assets));
    cell.Set("Name", "changed");
    assets.Add(2);
    EXPECT_EQ(shallow.Get("Name").AsString(), "c");
    EXPECT_EQ(shallow.Get("Assets").AsList().size(), 2u);
    EXPECT_EQ(deep.Get("Assets").AsList().size(), 1u);
    EXPECT_EQ(deep.Keys(), (Keys{"Assets", "Name"}));
}

TEST(JsonDict, NullHandleReadsEmptyAndRefusesWrites) {
    // Asking a number for a dictionary yields the null handle, which reads as empty.
    JsonDict none = JsonValue(3).AsDict();
    ASSERT_TRUE(none.IsNull());
    EXPECT_EQ(none.size(), 0u);
    EXPECT_FALSE(none.Has("a"));
    EXPECT_EQ(none.begin(), none.end());
    EXPECT_TRUE(none.Copy().IsNull());
    LogCapture cap;
    none.Set("a", 1);
    none["b"] = 2;
    EXPECT_FALSE(none.Remove("a"));
    EXPECT_TRUE(cap.ContainsError("JsonDict: Set on a null dictionary"));
    // One error each from Set, the indexer and Remove. The reads above stand before the capture
    // and are not counted.
    EXPECT_EQ(cap.ErrorCount(), 3u);
    EXPECT_EQ(none.size(), 0u);
}
}  // namespace
