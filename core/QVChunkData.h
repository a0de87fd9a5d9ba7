#pragma once
#include <chrono>
#include <vector>

// One chunk of a QVChunkList: its chunk number, when it was last used, and its slots.
template <class T>
struct QVChunkData {
    int _key = 0;
    std::chrono::system_clock::time_point _timestamp{};
    std::vector<T> _chunk;
};
