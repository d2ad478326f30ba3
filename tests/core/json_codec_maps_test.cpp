/*
 * Tests QMap fields and lenient enum fields in the JSON codec using a local Swatch record. Each
 * key in Swatch's fields() is read as defaulted, plain or lenient. Maps are written as objects
 * keyed by text in sorted order. A bad value inside a map reports a dotted path. A lenient field
 * keeps its initial value whenever the stored one cannot be read.
 */
#include "core/json_codec.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace QSCore;

namespace {

enum class Shade { light, dark };

struct Swatch {
    QMap<QString, int> counts;
    std::optional<QMap<QString, Shade>> shades;
    Shade shade = Shade::dark;

    bool operator==(const Swatch&) const = default;
    static constexpr const char* jsonName = "Swatch";
    // The visitor and the record are taken as auto, so one listing serves whatever visitor the
    // codec supplies. The member called for each key decides how that key is treated, as the tests
    // below show.
    static void fields(auto& f, auto& r)
    {
        f.defaulted("counts", r.counts);
        f("shades", r.shades);
        f.lenient("shade", r.shade);
    }
};

} // namespace

// Gives each Shade its stored text. Matching is case-exact, which is why "Light" is refused below.
template <>
struct QSCore::Json::EnumText<Shade> {
    static constexpr std::pair<Shade, const char*> items[] = {{Shade::light, "light"}, {Shade::dark, "dark"}};
};

TEST(JsonCodecMaps, MapsAreObjectsKeyedByText)
{
    // The counts are inserted b before a, but QMap orders its keys, so the expected bytes list a
    // first.
    const Swatch swatch{{{QStringLiteral("b"), 2}, {QStringLiteral("a"), 1}}, QMap<QString, Shade>{{QStringLiteral("x"), Shade::light}}, Shade::light};
    const QByteArray bytes = Json::encode(swatch, Json::Format::Compact);
    EXPECT_EQ(bytes, QByteArray(R"({"counts":{"a":1,"b":2},"shade":"light","shades":{"x":"light"}})"));
    EXPECT_EQ(Json::decode<Swatch>(bytes), swatch);

    try {
        // Here "b" holds text where an int is needed. The error path joins the field and the map
        // key with a dot, giving counts.b.
        Json::decode<Swatch>(R"({"counts":{"a":1,"b":"two"}})");
        ADD_FAILURE() << "a bad value inside a map was read";
    } catch (const Json::DecodeError& error) {
        EXPECT_EQ(error.path(), QStringLiteral("counts.b"));
    }
    // An array in place of a map fails; it is not read by position.
    EXPECT_THROW(Json::decode<Swatch>(R"({"counts":[1,2]})"), Json::DecodeError);
    EXPECT_THROW(Json::decode<Swatch>(R"({"shades":{"x":"Light"}})"), Json::DecodeError);
}

TEST(JsonCodecMaps, LenientFieldsKeepTheirDefaultForValuesTheyCannotRead)
{
    // Unknown text, a number, an array, null and a missing key all leave shade at its default of
    // dark. Only the exact name "light" changes it.
    const char* unreadable[] = {R"({"shade":"grey"})", R"({"shade":3})", R"({"shade":["light"]})", R"({"shade":null})", R"({})"};
    for (const char* json : unreadable)
        EXPECT_EQ(Json::decode<Swatch>(json).shade, Shade::dark) << json;
    EXPECT_EQ(Json::decode<Swatch>(R"({"shade":"light"})").shade, Shade::light);
}
