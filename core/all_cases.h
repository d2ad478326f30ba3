#pragma once

#include "core/json_codec.h"

#include <array>
#include <iterator>

namespace QSCore {

// Every case of an enumeration stored as text, in declaration order, which is
// the order of its text table.
template <Json::TextEnum E>
inline constexpr auto allCases = [] {
    std::array<E, std::size(Json::EnumText<E>::items)> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = Json::EnumText<E>::items[i].first;
    return cases;
}();

} // namespace QSCore
