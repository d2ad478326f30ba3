/*
 * Turns an update error into the sentence the user is shown. Failed fetches, unreadable feeds,
 * failed downloads and failed saves put a fixed sentence before the stored reason. A size mismatch
 * or a bad signature gets fixed text alone.
 */
#include "update_error.h"

namespace Quillstar {

QString UpdateError::message() const
{
    switch (m_case) {
    case Case::feedUnreachable:
        return QStringLiteral("Quillstar could not check for updates. ") + m_reason;
    case Case::feedUnreadable:
        return QStringLiteral("The update information could not be read. ") + m_reason;
    case Case::downloadFailed:
        return QStringLiteral("The update could not be downloaded. ") + m_reason;
    case Case::sizeMismatch:
        return QStringLiteral("The downloaded update does not have the size it was announced with, so it was discarded.");
    case Case::signatureInvalid:
        return QStringLiteral("The downloaded update is not signed by the maker of Quillstar, so it was discarded.");
    case Case::saveFailed:
        return QStringLiteral("The update could not be saved. ") + m_reason;
    }
    // Reached only for a value outside the listed cases, and it gives an empty message.
    return {};
}

} // namespace Quillstar
