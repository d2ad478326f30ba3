#pragma once

#include "core/date.h"
#include "core/json_codec.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>
#include <type_traits>

namespace QSCore {

namespace RecordHash {

// Folds one more value into a hash seed. An absent optional and a present
// one hash apart, as they compare apart.
template <class T>
size_t combine(size_t seed, const T& value);

// Visits a record's fields as its JSON form declares them, so the hash covers
// exactly the fields that equality compares.
struct Fields {
    size_t seed;

    template <class T>
    void operator()(const char*, const T& value) { seed = combine(seed, value); }
    template <class T>
    void defaulted(const char* key, const T& value) { (*this)(key, value); }
    template <class T>
    void lenient(const char* key, const T& value) { (*this)(key, value); }
};

template <class T>
size_t combine(size_t seed, const T& value)
{
    if constexpr (Json::Record<T>) {
        Fields fields{seed};
        T::fields(fields, value);
        return fields.seed;
    } else if constexpr (Json::IsOptional<T>::value) {
        return value ? combine(qHashMulti(seed, true), *value) : qHashMulti(seed, false);
    } else if constexpr (std::is_same_v<T, Date>) {
        return qHashMulti(seed, value.seconds);
    } else if constexpr (std::is_enum_v<T>) {
        return qHashMulti(seed, std::underlying_type_t<T>(value));
    } else if constexpr (requires { value.size(); value.begin(); } && !std::is_same_v<T, QString>) {
        seed = qHashMulti(seed, value.size());
        for (const auto& item : value)
            seed = combine(seed, item);
        return seed;
    } else {
        return qHashMulti(seed, value);
    }
}

} // namespace RecordHash

// Every record with a declared JSON form hashes over all its fields. The seed
// has no default: a one-argument overload would make Qt's own forwarding
// overload match as well.
template <Json::Record R>
size_t qHash(const R& record, size_t seed)
{
    return RecordHash::combine(seed, record);
}

} // namespace QSCore
