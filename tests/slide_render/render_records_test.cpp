/*
 * Unit tests for the plain render records: hex colour parsing, canvas scaling and its uncovered
 * safe rect, the order and exact equality of layout rects, JSON round trips with required keys and
 * case-sensitive enum names, and the user-facing error sentences. Each test builds values directly
 * and compares them with EXPECT_EQ. Table-driven tests stream each case's input, so a failing row
 * can be told apart from the rest.
 */
#include "core/json_codec.h"
#include "slide_render/edge_fractions.h"
#include "slide_render/render_canvas.h"
#include "slide_render/render_color.h"
#include "slide_render/render_error.h"
#include "slide_render/slide_layout.h"
#include "slide_render/text_anchor.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <cmath>

using namespace SlideRender;
namespace Json = QSCore::Json;

TEST(RenderColor, ReadsSixHexDigits)
{
    // D9, 48 and 0F are 217, 72 and 15, each over 255, with full alpha.
    const RenderColor orange{217 / 255.0, 72 / 255.0, 15 / 255.0, 1};
    struct Case {
        const char16_t* text;
        std::optional<RenderColor> color;
    };
    // The hash is optional, digits are case-insensitive, and surrounding spaces, a tab or a
    // non-breaking space are trimmed. A trailing newline, three or eight digits, a doubled hash, a
    // non-hex digit, an empty string and a bare hash all give nullopt.
    const Case cases[] = {
        {u"#D9480F", orange},
        {u"#d9480f", orange},
        {u"D9480F", orange},
        {u"  #D9480F\t", orange},
        {u"\u00a0#D9480F", orange},
        {u"#000000", RenderColor::black()},
        {u"#FFFFFF", RenderColor::white()},
        {u"#FFF", std::nullopt},
        {u"#D9480F80", std::nullopt},
        {u"##D9480", std::nullopt},
        {u"#D9480G", std::nullopt},
        {u"#D9480F\n", std::nullopt},
        {u"+D9480", std::nullopt},
        {u"", std::nullopt},
        {u"#", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenderColor::fromHex(c.text), c.color) << QString::fromUtf16(c.text).toStdString();
}

TEST(RenderColor, KeepsComponentsAsGivenAndComparesNumerically)
{
    // Components outside 0…1 are stored as given, with no clamping.
    const RenderColor bright{1.5, -0.25, 0.5, 2};
    EXPECT_EQ(bright.red, 1.5);
    EXPECT_EQ(bright.green, -0.25);
    const RenderColor odd{std::nan(""), 0, 0, 1};
    // A NaN component makes a colour unequal to itself, so equality compares numbers rather than
    // bits.
    EXPECT_FALSE(odd == odd);
}

TEST(RenderCanvas, ScalesRoundingHalvesAwayFromZeroToAtLeastOnePixel)
{
    struct Case {
        int width, height;
        double factor;
        int scaledWidth, scaledHeight;
    };
    // Scaling 1080×1920 by 0.11 gives 118.8 and 211.2, which round to 119 and 211. For 5 by 0.5
    // the 2.5 rounds up to 3. A factor of 0 or 0.0001 floors at 1×1.
    const Case cases[] = {
        {1080, 1350, 0.5, 540, 675},
        {1080, 1350, 0.0001, 1, 1},
        {1080, 1920, 0.11, 119, 211},
        {5, 5, 0.5, 3, 3},
        {1080, 1080, 1, 1080, 1080},
        {1080, 1080, 0, 1, 1},
    };
    // The safe fractions must come through scaling unchanged, because the whole canvas is
    // compared.
    const EdgeFractions safe{0.1, 0.2, 0.3, 0.4};
    for (const Case& c : cases) {
        const RenderCanvas scaled = RenderCanvas{c.width, c.height, safe}.scaled(c.factor);
        EXPECT_EQ(scaled, (RenderCanvas{c.scaledWidth, c.scaledHeight, safe})) << c.width << "x" << c.height << " by " << c.factor;
    }
}

TEST(RenderCanvas, SafeRectLeavesOutTheCoveredEdges)
{
    // Fractions run top, left, bottom, right. Top 0.125 × 1920 gives y 240. Bottom 0.25 takes 480
    // more, leaving height 1200. Right 0.125 × 1080 takes 135, leaving width 945.
    const RenderCanvas canvas{1080, 1920, {0.125, 0, 0.25, 0.125}};
    const QRectF rect = canvas.safeRect();
    EXPECT_EQ(rect.x(), 0);
    EXPECT_EQ(rect.y(), 240);
    EXPECT_EQ(rect.width(), 945);
    EXPECT_EQ(rect.height(), 1200);
    EXPECT_EQ((RenderCanvas{100, 50, EdgeFractions::zero()}.safeRect()), QRectF(0, 0, 100, 50));
}

TEST(SlideLayout, PlacedRectsInDrawingOrder)
{
    SlideLayout layout;
    layout.content = QRectF(0, 0, 100, 100);
    layout.headline = QRectF(1, 1, 10, 10);
    // Content is never listed, and unset optional parts are skipped, so only the headline remains.
    EXPECT_EQ(layout.placedRects(), QList<QRectF>{layout.headline});

    layout.kicker = QRectF(2, 2, 1, 1);
    layout.body = QRectF(3, 3, 1, 1);
    layout.image = QRectF(4, 4, 1, 1);
    layout.footer = QRectF(5, 5, 1, 1);
    // Drawing order puts the image last, after the footer, even though it is assigned earlier.
    EXPECT_EQ(layout.placedRects(), (QList<QRectF>{*layout.kicker, layout.headline, *layout.body, *layout.footer, *layout.image}));

    SlideLayout nudged = layout;
    // A 1e-12 change still breaks equality, so rects are compared exactly.
    nudged.headline.setWidth(10 + 1e-12);
    EXPECT_FALSE(nudged == layout);
    EXPECT_TRUE(layout == SlideLayout(layout));
}

TEST(RenderRecords, JsonForms)
{
    const EdgeFractions safe{0.04, 0.07, 0.05, 0.07};
    EXPECT_EQ(Json::decode<EdgeFractions>(Json::encode(safe)), safe);
    // Removing each key in turn must make decoding throw, so all four fields are required.
    for (const char* key : {"top", "left", "bottom", "right"}) {
        QJsonObject object = Json::write(safe).toObject();
        object.remove(QLatin1StringView(key));
        EXPECT_THROW(Json::decode<EdgeFractions>(QJsonDocument(object).toJson()), Json::DecodeError) << key;
    }
    const RenderColor color{0.1, 0.2, 0.3, 0.4};
    EXPECT_EQ(Json::decode<RenderColor>(Json::encode(color)), color);

    for (TextAnchor anchor : allTextAnchors)
        EXPECT_EQ(Json::enumFromText<TextAnchor>(Json::enumText(anchor)), anchor);
    EXPECT_EQ(Json::enumText(TextAnchor::center), QStringLiteral("center"));
    // Enum names are exact and case-sensitive, and there is no alias for center.
    EXPECT_FALSE(Json::enumFromText<TextAnchor>(u"middle"));
    EXPECT_FALSE(Json::enumFromText<TextAnchor>(u"Top"));
}

TEST(RenderError, DescriptionsAreTheSentencesShown)
{
    // These strings are shown to the user as written, so any change to them fails here.
    EXPECT_EQ(description(RenderError::couldNotWrite), QStringLiteral("The image couldn't be written."));
    EXPECT_EQ(description(RenderError::verificationFailed), QStringLiteral("The written image failed its size, colour or transparency check."));
}
