#pragma once

#include "core/all_cases.h"
#include "core/date.h"
#include "core/json_codec.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <utility>

namespace QSCore {

// The screen size a page is laid out for when it is captured.
enum class CaptureViewport { phone, desktop };

// Where a picture of a screen came from.
enum class ScreenSource { crawl, storeListing, owner };

QString displayName(CaptureViewport viewport);
qint64 width(CaptureViewport viewport);
qint64 height(CaptureViewport viewport);
// The greatest height of a captured page, in the units of the viewports.
inline constexpr qint64 maximumCaptureHeight = 1560;

QString displayName(ScreenSource source);

} // namespace QSCore

template <>
struct QSCore::Json::EnumText<QSCore::CaptureViewport> {
    using T = QSCore::CaptureViewport;
    static constexpr std::pair<T, const char*> items[] = {
        {T::phone, "phone"},
        {T::desktop, "desktop"},
    };
};

template <>
struct QSCore::Json::EnumText<QSCore::ScreenSource> {
    using T = QSCore::ScreenSource;
    static constexpr std::pair<T, const char*> items[] = {
        {T::crawl, "crawl"},
        {T::storeListing, "storeListing"},
        {T::owner, "owner"},
    };
};

namespace QSCore {

// One picture of one surface of a product.
struct ScreenCapture {
    QUuid id;
    QUuid productID;
    QUuid surfaceID;
    ScreenSource source = ScreenSource::crawl;
    std::optional<CaptureViewport> viewport;
    QString pageURL;   // may be empty
    QString pageTitle; // may be empty
    QString pageText;
    QString fileName;
    qint64 pixelWidth = 0;
    qint64 pixelHeight = 0;
    bool isCurrent = false;
    Date capturedAt;

    // The page's title or address and the viewport, joined by " · "; the
    // source alone when there is neither.
    QString label() const;

    bool operator==(const ScreenCapture&) const = default;
    static constexpr const char* jsonName = "ScreenCapture";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("productID", r.productID);
        f("surfaceID", r.surfaceID);
        f("source", r.source);
        f("viewport", r.viewport);
        f("pageURL", r.pageURL);
        f("pageTitle", r.pageTitle);
        f("pageText", r.pageText);
        f("fileName", r.fileName);
        f("pixelWidth", r.pixelWidth);
        f("pixelHeight", r.pixelHeight);
        f("isCurrent", r.isCurrent);
        f("capturedAt", r.capturedAt);
    }
};

// The last attempt to capture a surface; identified by its surface.
struct SurfaceCaptureState {
    QUuid surfaceID;
    QUuid productID;
    Date lastAttemptAt;
    std::optional<QString> lastError; // absent when it succeeded

    const QUuid& id() const { return surfaceID; }

    bool operator==(const SurfaceCaptureState&) const = default;
    static constexpr const char* jsonName = "SurfaceCaptureState";
    static void fields(auto& f, auto& r)
    {
        f("surfaceID", r.surfaceID);
        f("productID", r.productID);
        f("lastAttemptAt", r.lastAttemptAt);
        f("lastError", r.lastError);
    }
};

} // namespace QSCore
