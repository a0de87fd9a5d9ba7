#pragma once
#include <climits>
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/QVChunkData.h"
#include "core/QVTools.h"

// A sparse list over a large index range that keeps at most `maxChunks` chunks of `chunkSize`
// slots in memory. Index i lives in chunk i / chunkSize at slot i % chunkSize. When a new chunk
// is needed and all are taken, the least recently used chunk (by the QVTools clock) is emptied
// and reused; among equal stamps the one made first wins.
//
// T's empty value is T{}; reading a slot nobody stored, or a chunk not in memory, gives it.
// Chunks are kept in the order in which they were made; a reused chunk keeps its place, as a
// dictionary reusing a freed slot would.
template <class T>
class QVChunkList {
public:
    QVChunkList(int maxChunks, int chunkSize)
        : _maxChunks(maxChunks < 1 ? 1 : maxChunks), _chunkSize(chunkSize < 1 ? 1 : chunkSize) {}

    int MaxChunks() const { return _maxChunks; }
    int ChunkSize() const { return _chunkSize; }
    int ChunkCount() const { return static_cast<int>(_data.size()); }

    T Get(int index) {
        if (index < 0) return T{};
        auto found = _index.find(index / _chunkSize);
        if (found == _index.end()) return T{};
        QVChunkData<T>& chunk = _data[found->second];
        chunk._timestamp = QVTools::Now();
        return chunk._chunk[static_cast<std::size_t>(index % _chunkSize)];
    }

    // A negative index is ignored.
    void Set(int index, T value) {
        if (index < 0) return;
        const int key = index / _chunkSize;
        const auto slot = static_cast<std::size_t>(index % _chunkSize);
        auto found = _index.find(key);
        if (found != _index.end()) {
            QVChunkData<T>& chunk = _data[found->second];
            chunk._timestamp = QVTools::Now();
            chunk._chunk[slot] = std::move(value);
            return;
        }
        if (static_cast<int>(_data.size()) < _maxChunks) {
            QVChunkData<T> chunk;
            chunk._key = key;
            chunk._timestamp = QVTools::Now();
            chunk._chunk.assign(static_cast<std::size_t>(_chunkSize), T{});
            chunk._chunk[slot] = std::move(value);
            _index.emplace(key, _data.size());
            _data.push_back(std::move(chunk));
            return;
        }
        std::size_t oldest = 0;
        for (std::size_t i = 1; i < _data.size(); ++i)
            if (_data[i]._timestamp < _data[oldest]._timestamp) oldest = i;
        QVChunkData<T>& chunk = _data[oldest];
        _index.erase(chunk._key);
        chunk._key = key;
        chunk._timestamp = QVTools::Now();
        chunk._chunk.assign(static_cast<std::size_t>(_chunkSize), T{});
        chunk._chunk[slot] = std::move(value);
        _index.emplace(key, oldest);
    }

    // The last index of the run of stored values that starts at baseIndex (baseIndex - 1 when
    // baseIndex itself is empty). The ends of the int range stop the scan.
    int GetMaxIndex(int baseIndex) {
        long long i = baseIndex;
        while (i <= INT_MAX && !(Get(static_cast<int>(i)) == T{})) ++i;
        return static_cast<int>(Clamp(i - 1));
    }
    // The first index of the run of stored values that ends at baseIndex (baseIndex + 1 when
    // baseIndex itself is empty); negative indices read as empty, so the scan stops at 0.
    int GetMinIndex(int baseIndex) {
        long long i = baseIndex;
        while (i >= 0 && !(Get(static_cast<int>(i)) == T{})) --i;
        return static_cast<int>(Clamp(i + 1));
    }

    const std::vector<QVChunkData<T>>& Chunks() const { return _data; }

private:
    static long long Clamp(long long i) { return i < INT_MIN ? INT_MIN : (i > INT_MAX ? INT_MAX : i); }

    int _maxChunks;
    int _chunkSize;
    std::vector<QVChunkData<T>> _data;            // in the order the chunks were made
    std::unordered_map<int, std::size_t> _index;  // chunk number to its place in _data
};
