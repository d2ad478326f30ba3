/*
 * Checks how ScreenCapture picks a label from its title, URL, viewport and source. It also checks
 * the viewport pixel sizes, strict enum text parsing, and the JSON forms of ScreenCapture and
 * SurfaceCaptureState, including which optional fields are left out.
 */
#include "domain/screen_capture.h"
#include "core/uuid.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

ScreenCapture capture(ScreenSource source, std::optional<CaptureViewport> viewport, const char* title, const char* url)
{
    // Fresh ids, page text "text", file "a.png", pixel size 390 by 1560, marked current; only the
    // source, viewport, title and URL vary.
    return {newUuid(), newUuid(), newUuid(), source, viewport, QString::fromUtf8(url), QString::fromUtf8(title),
            QStringLiteral("text"), QStringLiteral("a.png"), 390, 1560, true, Date{4}};
}

} // namespace

TEST(ScreenCapture, Label)
{
    struct Case {
        ScreenSource source;
        std::optional<CaptureViewport> viewport;
        const char* title;
        const char* url;
        const char16_t* label;
    };
    // A non-empty title wins, otherwise the URL, joined to the viewport name with " · " when there
    // is a viewport. With neither title nor URL, the viewport name stands alone. Without a
    // viewport either, a fixed text per source is used. A title of spaces counts as non-empty and
    // is not trimmed.
    const Case cases[] = {
        {ScreenSource::crawl, CaptureViewport::desktop, "Pricing", "https://a.app", u"Pricing \u00b7 Desktop"},
        {ScreenSource::crawl, CaptureViewport::phone, "", "https://a.app", u"https://a.app \u00b7 Phone"},
        {ScreenSource::crawl, CaptureViewport::phone, "", "", u"Phone"},
        {ScreenSource::storeListing, std::nullopt, "", "", u"Store listing"},
        {ScreenSource::owner, std::nullopt, "", "", u"Added by you"},
        {ScreenSource::crawl, std::nullopt, "", "", u"Captured page"},
        {ScreenSource::owner, std::nullopt, "Home", "https://a.app", u"Home"},
        {ScreenSource::owner, std::nullopt, "  ", "", u"  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(capture(c.source, c.viewport, c.title, c.url).label(), QString::fromUtf16(c.label));
}

TEST(ScreenCapture, EnumerationsAndJson)
{
    EXPECT_EQ(width(CaptureViewport::phone), 390);
    EXPECT_EQ(height(CaptureViewport::phone), 844);
    EXPECT_EQ(width(CaptureViewport::desktop), 1440);
    EXPECT_EQ(height(CaptureViewport::desktop), 900);
    // The helper's pixel height of 1560 equals this maximum.
    EXPECT_EQ(maximumCaptureHeight, 1560);
    EXPECT_EQ(allCases<CaptureViewport>.front(), CaptureViewport::phone);
    EXPECT_EQ(Json::enumFromText<ScreenSource>(u"storeListing"), ScreenSource::storeListing);
    // Case changes, a leading space and an inserted space are all rejected.
    for (const char16_t* text : {u"StoreListing", u"storelisting", u" storeListing", u"store listing"})
        EXPECT_FALSE(Json::enumFromText<ScreenSource>(QStringView(text)));

    const ScreenCapture plain = capture(ScreenSource::owner, std::nullopt, "", "");
    const QJsonObject object = jsonObject(plain);
    EXPECT_FALSE(object.contains("viewport"));
    // The absent viewport is the one key left out, so twelve keys remain.
    EXPECT_EQ(object.size(), 12);
    EXPECT_EQ(fromObject<ScreenCapture>(object), plain);
    EXPECT_THROW(fromObject<ScreenCapture>(with(object, "viewport", "tablet")), Json::DecodeError);
    // A fractional pixelWidth is rejected rather than rounded.
    EXPECT_THROW(fromObject<ScreenCapture>(with(object, "pixelWidth", 1.5)), Json::DecodeError);
    EXPECT_THROW(fromObject<ScreenCapture>(without(object, "pageText")), Json::DecodeError);
    ScreenCapture notCurrent = plain;
    notCurrent.isCurrent = false;
    EXPECT_NE(notCurrent, plain);

    SurfaceCaptureState state{newUuid(), newUuid(), Date{8}, std::nullopt};
    // An unset lastError is left out of the object, and id() is the surface id.
    EXPECT_FALSE(jsonObject(state).contains("lastError"));
    state.lastError = QStringLiteral("Timed out");
    EXPECT_EQ(Json::decode<SurfaceCaptureState>(Json::encode(state)), state);
    EXPECT_EQ(state.id(), state.surfaceID);
}
