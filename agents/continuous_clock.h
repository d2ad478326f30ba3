#pragma once

#include <chrono>

namespace QSAgents {

// A monotonic clock that keeps counting while the computer sleeps, so a time
// limit set before a suspend is not stretched by it.
struct ContinuousClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ContinuousClock>;
    static constexpr bool is_steady = true;

    static time_point now() noexcept;
};

} // namespace QSAgents
