#pragma once
#include <cstddef>
#include <memory>
#include <utility>

class VXCellData;

// A link to a record of a VXCellTable that knows when the record is gone. A table drops its
// records only all at once (Clear, or its own end), so one life token per table is enough: every
// handle made before reads as none from then on. Routes, search steps and live cells hold their
// records through these; the raw pointer from get() is for the duration of a call.
class VXCellRecordRef {
public:
    VXCellRecordRef() = default;
    VXCellRecordRef(std::nullptr_t) {}

    VXCellData* get() const { return _life.expired() ? nullptr : _record; }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const VXCellRecordRef& other) const { return get() == other.get(); }
    bool operator==(const VXCellData* record) const { return get() == record; }

private:
    friend class VXCellTable;
    VXCellRecordRef(VXCellData* record, std::weak_ptr<const int> life) : _record(record), _life(std::move(life)) {}

    VXCellData* _record = nullptr;
    std::weak_ptr<const int> _life;
};
