/*
 * Works out what the status line shows for a handoff status: `symbol()` gives one symbol name per
 * status, with the three accepted states sharing the check mark. `button()` puts resending an
 * unmatched handoff ahead of opening the companion.
 */
#include "tessaryn_status_line_model.h"

namespace Quillstar {

QString TessarynStatusLineModel::symbol() const
{
    switch (status) {
    case TessarynHandoffStatus::waiting: return QStringLiteral("tray.and.arrow.down");
    case TessarynHandoffStatus::unmatched: return QStringLiteral("exclamationmark.triangle");
    case TessarynHandoffStatus::awaiting: return QStringLiteral("square.stack.3d.up");
    case TessarynHandoffStatus::parked: return QStringLiteral("pause.circle");
    case TessarynHandoffStatus::declined: return QStringLiteral("xmark.circle");
    case TessarynHandoffStatus::accepted:
    case TessarynHandoffStatus::briefWritten:
    case TessarynHandoffStatus::briefReady: return QStringLiteral("checkmark.circle");
    case TessarynHandoffStatus::withAgent: return QStringLiteral("hammer");
    case TessarynHandoffStatus::finished: return QStringLiteral("checkmark.seal.fill");
    }
    // Reached only for a value outside the listed statuses, such as one cast from an integer; the
    // empty name then picks no symbol.
    return {};
}

TessarynStatusLineModel::Button TessarynStatusLineModel::button() const
{
    if (status == TessarynHandoffStatus::unmatched)
        return Button::chooseProduct;
    return companionInstalled ? Button::openTessaryn : Button::none;
}

} // namespace Quillstar
