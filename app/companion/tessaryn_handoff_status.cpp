/*
 * Maps each hand-off status to the sentence an action row shows. Every enumerator has its own
 * case, and a value outside the enumeration yields an empty string.
 */
#include "tessaryn_handoff_status.h"

namespace Quillstar {

QString title(TessarynHandoffStatus status)
{
    switch (status) {
    case TessarynHandoffStatus::waiting: return QStringLiteral("Waiting for Tessaryn to open");
    case TessarynHandoffStatus::unmatched: return QStringLiteral("Tessaryn couldn't find this product");
    case TessarynHandoffStatus::awaiting: return QStringLiteral("Awaiting your decision in Tessaryn");
    case TessarynHandoffStatus::parked: return QStringLiteral("Parked in Tessaryn");
    case TessarynHandoffStatus::declined: return QStringLiteral("Declined in Tessaryn");
    case TessarynHandoffStatus::accepted: return QStringLiteral("Accepted in Tessaryn");
    case TessarynHandoffStatus::briefWritten: return QStringLiteral("Brief written in Tessaryn");
    case TessarynHandoffStatus::briefReady: return QStringLiteral("Brief ready for your coding tool");
    case TessarynHandoffStatus::withAgent: return QStringLiteral("With your coding agent");
    case TessarynHandoffStatus::finished: return QStringLiteral("Finished by your coding agent");
    }
    // Reached only for an integer cast to the enum that names no enumerator.
    return {};
}

} // namespace Quillstar
