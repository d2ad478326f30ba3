/*
 * Gives the two capture viewports and three screen sources their display names, gives each
 * viewport its layout size (anything not phone gets the desktop size), and builds a capture's
 * short label from its page title or address plus its viewport or source.
 */
#include "screen_capture.h"

#include <QStringList>

namespace QSCore {

QString displayName(CaptureViewport viewport)
{
    switch (viewport) {
    case CaptureViewport::phone: return QStringLiteral("Phone");
    case CaptureViewport::desktop: return QStringLiteral("Desktop");
    }
    return {};
}

qint64 width(CaptureViewport viewport)
{
    return viewport == CaptureViewport::phone ? 390 : 1440;
}

qint64 height(CaptureViewport viewport)
{
    return viewport == CaptureViewport::phone ? 844 : 900;
}

QString displayName(ScreenSource source)
{
    switch (source) {
    case ScreenSource::crawl: return QStringLiteral("Captured page");
    case ScreenSource::storeListing: return QStringLiteral("Store listing");
    case ScreenSource::owner: return QStringLiteral("Added by you");
    }
    return {};
}

QString ScreenCapture::label() const
{
    QStringList parts;
    if (!pageTitle.isEmpty())
        parts << pageTitle;
    else if (!pageURL.isEmpty())
        parts << pageURL;
    // The viewport is added whenever there is one; the source only stands in when neither title
    // nor address gave a part, so a capture with an address but no viewport shows the address
    // alone.
    if (viewport)
        parts << displayName(*viewport);
    else if (parts.isEmpty())
        parts << displayName(source);
    return parts.join(QStringLiteral(" \u00b7 "));
}

} // namespace QSCore
