#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// A callback value: none (nobody listens) or one or more handlers, run in the order in which
// they were added. Subscribers add their handler to the value already present (`cb += handler`);
// holders test for none before calling.
//
// It behaves like a value: copies share an immutable list of handlers, and adding to one copy
// makes a new list, so other copies keep the handlers they had. A call runs the list as it was
// when the call began, even if a handler adds to or clears the callback it was called through.
//
// With a result (bool for IsCallbackArg), a call gives the result of the last handler, and a
// call of none gives the result type's empty value (false).
template <class Signature>
class QVCallback;

template <class R, class... Args>
class QVCallback<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;

    QVCallback() = default;
    QVCallback(std::nullptr_t) {}
    // From a lambda, a function or a std::function; an empty std::function gives none.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, QVCallback> && !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
             std::is_invocable_r_v<R, F&, Args...>) QVCallback(F&& handler) {
        Add(Handler(std::forward<F>(handler)));
    }

    bool IsNone() const noexcept { return !_handlers || _handlers->empty(); }
    explicit operator bool() const noexcept { return !IsNone(); }
    friend bool operator==(const QVCallback& cb, std::nullptr_t) noexcept { return cb.IsNone(); }
    std::size_t Count() const noexcept { return _handlers ? _handlers->size() : 0; }

    // Appends a handler (an empty one is ignored).
    void Add(Handler handler) {
        if (!handler) return;
        auto next = _handlers ? std::make_shared<List>(*_handlers) : std::make_shared<List>();
        next->push_back(std::move(handler));
        _handlers = std::move(next);
    }
    // Appends every handler of `other`, in its order.
    void Add(const QVCallback& other) {
        if (other.IsNone()) return;
        if (IsNone()) {
            _handlers = other._handlers;
            return;
        }
        auto next = std::make_shared<List>(*_handlers);
        next->insert(next->end(), other._handlers->begin(), other._handlers->end());
        _handlers = std::move(next);
    }
    QVCallback& operator+=(const QVCallback& other) {
        Add(other);
        return *this;
    }
    friend QVCallback operator+(QVCallback a, const QVCallback& b) {
        a.Add(b);
        return a;
    }
    void Clear() noexcept { _handlers.reset(); }

    R operator()(Args... args) const {
        std::shared_ptr<const List> handlers = _handlers;  // the list as it is now
        if constexpr (std::is_void_v<R>) {
            if (!handlers) return;
            for (const Handler& h : *handlers) h(args...);
        } else {
            R result{};
            if (!handlers) return result;
            for (const Handler& h : *handlers) result = h(args...);
            return result;
        }
    }

private:
    using List = std::vector<Handler>;
    std::shared_ptr<const List> _handlers;
};
