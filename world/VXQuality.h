#pragma once

// The low-detail choice for one paired prop: of every quality + 1 placements in a cell, the
// first keeps the normal template and the others take the low one.
class VXQuality {
public:
    VXQuality(int normalPrefabId, int lowPrefabId) : _NormalPrefabId(normalPrefabId), _LowPrefabId(lowPrefabId) {}

    int GetNextPrefabId(int quality) {
        if (quality <= 0) return _NormalPrefabId;
        const long long c = _count++;
        return c % (static_cast<long long>(quality) + 1) == 0 ? _NormalPrefabId : _LowPrefabId;
    }
    void Reset() { _count = 0; }

    int NormalPrefabId() const { return _NormalPrefabId; }
    int LowPrefabId() const { return _LowPrefabId; }

private:
    int _NormalPrefabId;
    int _LowPrefabId;
    long long _count = 0;
};
