#pragma once

#include <memory>
#include <utility>

namespace Quillstar {

// A value of a type the host does not know: a subsystem puts its own record
// in (a sheet's subject, the export waiting for its restore) and takes it
// out again where it is shown. Two payloads are equal when they hold equal
// values of the same type; copies share the value, which never changes.
class Payload {
public:
    template <class T>
    static Payload of(T value)
    {
        Payload payload;
        payload.m_value = std::make_shared<const Model<T>>(std::move(value));
        return payload;
    }

    // The value when it is of that type, else null.
    template <class T>
    const T* get() const
    {
        const auto* model = dynamic_cast<const Model<T>*>(m_value.get());
        return model ? &model->value : nullptr;
    }

    bool operator==(const Payload& other) const
    {
        return m_value == other.m_value || (m_value && other.m_value && m_value->equals(*other.m_value));
    }

private:
    struct Concept {
        virtual ~Concept() = default;
        virtual bool equals(const Concept& other) const = 0;
    };

    template <class T>
    struct Model final : Concept {
        explicit Model(T v) : value(std::move(v)) {}
        bool equals(const Concept& other) const override
        {
            const auto* same = dynamic_cast<const Model*>(&other);
            return same && same->value == value;
        }
        T value;
    };

    std::shared_ptr<const Concept> m_value;
};

} // namespace Quillstar
