#pragma once

#include <QString>
#include <array>

namespace Quillstar {

// Where a handed-over action stands in the companion; never stored.
enum class TessarynHandoffStatus {
    waiting,
    unmatched,
    awaiting,
    parked,
    declined,
    accepted,
    briefWritten,
    briefReady,
    withAgent,
    finished,
};

inline constexpr std::array<TessarynHandoffStatus, 10> allTessarynHandoffStatuses = {
    TessarynHandoffStatus::waiting,  TessarynHandoffStatus::unmatched,    TessarynHandoffStatus::awaiting,
    TessarynHandoffStatus::parked,   TessarynHandoffStatus::declined,     TessarynHandoffStatus::accepted,
    TessarynHandoffStatus::briefWritten, TessarynHandoffStatus::briefReady, TessarynHandoffStatus::withAgent,
    TessarynHandoffStatus::finished,
};

// The status line's words: "Waiting for Tessaryn to open", …
QString title(TessarynHandoffStatus status);

} // namespace Quillstar
