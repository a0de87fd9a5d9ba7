#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

// The growable list of the widget toolkit. Route searches keep their open lists in it and rely
// on Sort being stable (equal keys keep their order) and in place (the list itself is sorted).
template <class T>
class GrowList {
public:
    GrowList() = default;
    GrowList(std::initializer_list<T> items) : _items(items) {}

    std::size_t size() const { return _items.size(); }
    bool empty() const { return _items.empty(); }
    T& operator[](std::size_t i) { return _items[i]; }
    const T& operator[](std::size_t i) const { return _items[i]; }

    void Add(T item) { _items.push_back(std::move(item)); }
    // Inserts before index; an index at or past the end appends.
    void Insert(std::size_t index, T item) {
        if (index >= _items.size())
            _items.push_back(std::move(item));
        else
            _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
    }
    // Removes the first element equal to item; false when there is none.
    bool Remove(const T& item) {
        auto it = std::find(_items.begin(), _items.end(), item);
        if (it == _items.end()) return false;
        _items.erase(it);
        return true;
    }
    void RemoveAt(std::size_t index) {
        if (index >= _items.size()) {
            Log::Error("GrowList: RemoveAt " + std::to_string(index) + " out of range");
            return;
        }
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Removes and returns the last element (a default value when empty).
    T Pop() {
        if (_items.empty()) return T();
        T last{};
        std::swap(last, _items.back());
        _items.pop_back();
        return last;
    }
    bool Contains(const T& item) const { return std::find(_items.begin(), _items.end(), item) != _items.end(); }
    // -1 when absent.
    int IndexOf(const T& item) const {
        auto it = std::find(_items.begin(), _items.end(), item);
        return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
    }
    void Clear() { _items.clear(); }

    // Stable sort in place. compare(a, b) answers either an int (negative: a first, 0: equal,
    // positive: b first) or a bool (a goes before b).
    template <class Compare>
    void Sort(Compare compare) {
        using R = std::invoke_result_t<Compare&, const T&, const T&>;
        if constexpr (std::is_same_v<R, bool>)
            std::stable_sort(_items.begin(), _items.end(), [&](const T& a, const T& b) { return compare(a, b); });
        else
            std::stable_sort(_items.begin(), _items.end(), [&](const T& a, const T& b) { return compare(a, b) < 0; });
    }

    std::vector<T> ToVector() const { return _items; }
    auto begin() { return _items.begin(); }
    auto end() { return _items.end(); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    std::vector<T> _items;
};
