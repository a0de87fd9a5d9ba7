#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "world/VXCellData.h"
#include "world/VXCellRecordRef.h"

// The world manager's map records by cell key, in the order keys were first added. Records
// have identity: a key read again keeps its record object, and cells point at their record.
class VXCellTable {
public:
    using Entry = std::pair<std::string, std::unique_ptr<VXCellData>>;

    VXCellTable() = default;
    VXCellTable(const VXCellTable&) = delete;
    VXCellTable& operator=(const VXCellTable&) = delete;

    VXCellData* Find(std::string_view key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : _entries[it->second].second.get();
    }
    bool Has(std::string_view key) const { return Find(key) != nullptr; }
    // A handle on the record under key; none when there is none.
    VXCellRecordRef Handle(std::string_view key) const { return HandleOf(Find(key)); }
    // A handle on a record of this table (as Find or GetOrAdd gave it).
    VXCellRecordRef HandleOf(VXCellData* record) const {
        return record ? VXCellRecordRef(record, _life) : VXCellRecordRef();
    }
    // The record under key; a new one (template prefabId, no cell) when there is none.
    VXCellData& GetOrAdd(std::string_view key, int prefabId = 0) {
        if (VXCellData* found = Find(key)) return *found;
        _index.emplace(std::string(key), _entries.size());
        _entries.emplace_back(std::string(key), std::make_unique<VXCellData>(prefabId, nullptr));
        return *_entries.back().second;
    }
    // Drops every record; the handles made so far read as none.
    void Clear() {
        _life = std::make_shared<const int>(0);
        _entries.clear();
        _index.clear();
    }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<Entry> _entries;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> _index;
    std::shared_ptr<const int> _life = std::make_shared<const int>(0);
};
