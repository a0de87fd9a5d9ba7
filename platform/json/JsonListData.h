#pragma once
#include <utility>
#include <vector>

#include "platform/json/JsonValue.h"

// Library internals: the object shared by JsonList handles.
struct JsonListData {
    std::vector<JsonValue> items;

    JsonListData() = default;
    explicit JsonListData(std::vector<JsonValue> values) : items(std::move(values)) {}
    JsonListData(const JsonListData&) = delete;
    JsonListData& operator=(const JsonListData&) = delete;
    ~JsonListData();

    // Freeing a deep tree by plain recursion would overflow the stack. Data destructors open a
    // Teardown: up to kMaxDepth levels they free their children directly; deeper, they hand nested
    // lists and dictionaries to the outermost Teardown, which frees them in a loop.
    class Teardown {
    public:
        static constexpr int kMaxDepth = 64;
        Teardown() noexcept;
        ~Teardown();
        Teardown(const Teardown&) = delete;
        Teardown& operator=(const Teardown&) = delete;
        // True when this level must hand its nested objects on instead of freeing them.
        bool TooDeep() const noexcept { return _tooDeep; }
        static void HandOn(JsonValue& value);

    private:
        bool _outermost;
        bool _tooDeep;
        std::vector<JsonValue> _handedOn;  // used by the outermost only
    };
};
