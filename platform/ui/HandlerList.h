#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"

// An ordered list of handlers, as clicks, value changes and tween completions report to: run
// in the order they were added. Handlers may add and remove handlers while the list runs; one
// removed meanwhile does not run, one added meanwhile waits for the next report.
//
// A handler added with an owner is skipped and dropped once the owner is destroyed, so a
// component that forgets to unsubscribe is never called after its end.
template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Add(Handler handler, const Object* owner = nullptr) { return Insert(std::move(handler), owner, false); }
    // Runs at most once: it is removed just before it runs.
    Id AddOnce(Handler handler, const Object* owner = nullptr) { return Insert(std::move(handler), owner, true); }
    // Replaces every handler with this one.
    Id Set(Handler handler, const Object* owner = nullptr) {
        Clear();
        return Add(std::move(handler), owner);
    }
    bool Remove(Id id) {
        auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == _entries.end()) return false;
        _entries.erase(it);
        return true;
    }
    // Removes every handler added with this owner.
    void RemoveOwner(const Object* owner) {
        std::erase_if(_entries, [owner](const Entry& e) { return owner && e.owner == owner; });
    }
    void Clear() { _entries.clear(); }
    bool Contains(Id id) const {
        return std::any_of(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; });
    }
    // Whether any live handler is registered.
    bool HasAny() const {
        return std::any_of(_entries.begin(), _entries.end(), [](const Entry& e) { return e.Alive(); });
    }
    std::size_t Count() const {
        return static_cast<std::size_t>(
            std::count_if(_entries.begin(), _entries.end(), [](const Entry& e) { return e.Alive(); }));
    }

    void Invoke(Args... args) {
        std::erase_if(_entries, [](const Entry& e) { return !e.Alive(); });
        std::vector<Id> ids;
        ids.reserve(_entries.size());
        for (const Entry& e : _entries) ids.push_back(e.id);
        for (Id id : ids) {
            auto it = std::find_if(_entries.begin(), _entries.end(), [id](const Entry& e) { return e.id == id; });
            if (it == _entries.end()) continue;
            if (!it->Alive()) {
                _entries.erase(it);
                continue;
            }
            Handler call = it->handler;  // the entry may go while it runs
            if (it->once) _entries.erase(it);
            if (call) call(args...);
        }
    }

private:
    struct Entry {
        Id id;
        Handler handler;
        const Object* owner;
        ObjectLife ownerLife;
        bool once;
        bool Alive() const { return !ownerLife || ownerLife.alive(); }
    };

    Id Insert(Handler handler, const Object* owner, bool once) {
        Id id = ++_nextId;
        _entries.push_back(Entry{id, std::move(handler), owner, owner ? owner->Life() : ObjectLife(), once});
        return id;
    }

    std::vector<Entry> _entries;
    Id _nextId = 0;
};
