#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace QSCore {

// An optional value kept on the heap and shared, read-only, between copies.
// Copying is a pointer copy, so a large value that most records leave unset
// (or never change) costs a list of records almost nothing to copy. To change
// the value, assign a new one. It reads like std::optional.
template <class T>
class SharedOptional {
public:
    using value_type = T;

    SharedOptional() = default;
    SharedOptional(std::nullopt_t) {}
    SharedOptional(T value) : m_value(std::make_shared<const T>(std::move(value))) {}
    SharedOptional(std::optional<T> value)
    {
        if (value)
            m_value = std::make_shared<const T>(std::move(*value));
    }

    SharedOptional& operator=(T value)
    {
        m_value = std::make_shared<const T>(std::move(value));
        return *this;
    }
    SharedOptional& operator=(std::optional<T> value)
    {
        *this = SharedOptional(std::move(value));
        return *this;
    }
    SharedOptional& operator=(std::nullopt_t)
    {
        m_value.reset();
        return *this;
    }

    bool has_value() const { return m_value != nullptr; }
    explicit operator bool() const { return has_value(); }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return m_value.get(); }
    const T& value() const { return *m_value; }

    void reset() { m_value.reset(); }

    // A fresh value, not shared with any copy yet, to fill in place.
    T& emplace()
    {
        auto fresh = std::make_shared<T>();
        T& value = *fresh;
        m_value = std::move(fresh);
        return value;
    }

    friend bool operator==(const SharedOptional& a, const SharedOptional& b)
    {
        if (a.m_value == b.m_value)
            return true;
        return a.has_value() && b.has_value() && *a == *b;
    }

private:
    std::shared_ptr<const T> m_value;
};

} // namespace QSCore
