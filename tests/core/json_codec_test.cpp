/*
 * Tests the record JSON codec on local Inner and Sample records that cover UUID, Date, bool,
 * double, int, enum, base64 bytes, nested lists and optionals. A record describes itself through
 * jsonName and a static fields() naming each key, and decode and encode work from that
 * description. sampleJson pins the stored form byte for byte. withMember and withoutMember derive
 * variants that differ from it in one key each, so every failure case isolates one cause. Further
 * tests cover error paths, exact integers, parse failures, escaping and number formatting.
 */
#include "core/json_codec.h"
#include "core/uuid.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

enum class Mood { calm, busy };

struct Inner {
    QString name;
    // Absent or null in the JSON leaves count unset, and an unset count is not written back.
    std::optional<qint64> count;

    bool operator==(const Inner&) const = default;
    static constexpr const char* jsonName = "Inner";
    static void fields(auto& f, auto& r)
    {
        f("name", r.name);
        f("count", r.count);
    }
};

struct Sample {
    QUuid id;
    Date when;
    bool flag = false;
    double ratio = 0;
    int small = 0;
    Mood mood = Mood::calm;
    QByteArray blob;
    QList<Inner> items;
    std::optional<Inner> extra;
    // note is the only key read with defaulted, so a missing "note" keeps this initial text while
    // a missing required key such as flag fails.
    QString note = QStringLiteral("default");

    bool operator==(const Sample&) const = default;
    static constexpr const char* jsonName = "Sample";
    static void fields(auto& f, auto& r)
    {
        f("id", r.id);
        f("when", r.when);
        f("flag", r.flag);
        f("ratio", r.ratio);
        f("small", r.small);
        f("mood", r.mood);
        f("blob", r.blob);
        f("items", r.items);
        f("extra", r.extra);
        f.defaulted("note", r.note);
    }
};

// Written exactly as encode formats it, so the same text serves as decode input and as expected
// output. The one exception is the escaped non-ASCII name, which the round-trip test adjusts.
const char* const sampleJson = R"({
  "blob" : "AAEC",
  "flag" : true,
  "id" : "0F8FAD5B-D9CB-469F-A165-70867728950E",
  "items" : [
    {
      "count" : 3,
      "name" : "a\/b"
    },
    {
      "name" : "\u00e9\ud83d\ude00"
    }
  ],
  "mood" : "busy",
  "note" : "hello",
  "ratio" : 0.25,
  "small" : -7,
  "when" : 757382400.123456
})";

// Parses the sample, inserts or replaces one member and serializes again. The new value is parsed
// inside brackets because parse accepts only an array or object at the root.
QByteArray withMember(const char* key, const char* value)
{
    QJsonObject object = Json::parse(sampleJson).toObject();
    object.insert(QLatin1String(key), Json::parse(QByteArray("[") + value + "]").toArray().at(0));
    return Json::serialize(object);
}

// Gives the sample without one key, for testing required and defaulted keys.
QByteArray withoutMember(const char* key)
{
    QJsonObject object = Json::parse(sampleJson).toObject();
    object.remove(QLatin1String(key));
    return Json::serialize(object);
}

} // namespace

template <>
struct QSCore::Json::EnumText<Mood> {
    static constexpr std::pair<Mood, const char*> items[] = {{Mood::calm, "calm"}, {Mood::busy, "busy"}};
};

TEST(JsonCodec, RoundTripsARecordInTheStoredForm)
{
    const Sample sample = Json::decode<Sample>(sampleJson);
    EXPECT_EQ(uuidText(sample.id), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(sample.when.seconds, 757382400.123456);
    EXPECT_EQ(sample.mood, Mood::busy);
    EXPECT_EQ(sample.blob, QByteArray("\x00\x01\x02", 3));
    ASSERT_EQ(sample.items.size(), 2);
    EXPECT_EQ(sample.items[0].name, QStringLiteral("a/b"));
    EXPECT_EQ(sample.items[1].name, QString::fromUtf8("\xc3\xa9\xf0\x9f\x98\x80"));
    // The second item has no count, so its optional stays unset.
    EXPECT_FALSE(sample.items[1].count);
    EXPECT_FALSE(sample.extra);

    // Sorted keys, two-space indent, " : ", escaped slashes, unset optionals left out.
    QByteArray expected(sampleJson);
    expected.replace("\\u00e9\\ud83d\\ude00", "\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ(Json::encode(sample), expected);
    EXPECT_EQ(Json::decode<Sample>(Json::encode(sample)), sample);
}

TEST(JsonCodec, CompactFormHasNoWhiteSpace)
{
    const Inner inner{QStringLiteral("x"), 2};
    EXPECT_EQ(Json::encode(inner, Json::Format::Compact), QByteArray(R"({"count":2,"name":"x"})"));
    EXPECT_EQ(Json::encode(QList<Inner>{}), QByteArray("[]"));
}

TEST(JsonCodec, UnknownKeysAreIgnoredAndNullOptionalsAreUnset)
{
    // The unknown key holds an object and is skipped on read. Because only declared fields are
    // written, it does not survive an encode.
    const Sample sample = Json::decode<Sample>(withMember("futureField", R"({"a":1})"));
    EXPECT_EQ(sample.mood, Mood::busy);
    EXPECT_FALSE(Json::decode<Sample>(withMember("extra", "null")).extra);
    EXPECT_EQ(Json::decode<Sample>(withoutMember("note")).note, QStringLiteral("default"));
    EXPECT_FALSE(Json::encode(sample).contains("futureField"));
}

TEST(JsonCodec, BadValuesFailNamingTheRecordAndKey)
{
    struct Case {
        QByteArray json;
        const char* record;
        const char* key;
    };
    // The cases cover a missing required key, null for a non-optional, wrong JSON types, a
    // fraction or a number past int's range, enum text in the wrong case, a UUID in braces,
    // invalid base64, and failures inside list items, which are reported against Inner.
    const Case cases[] = {
        {withoutMember("flag"), "Sample", "flag"},
        {withMember("flag", "null"), "Sample", "flag"},
        {withMember("flag", "1"), "Sample", "flag"},
        {withMember("small", "2.5"), "Sample", "small"},
        {withMember("small", "3000000000"), "Sample", "small"},
        {withMember("ratio", "\"0.5\""), "Sample", "ratio"},
        {withMember("mood", "\"Busy\""), "Sample", "mood"},
        {withMember("id", "\"{0F8FAD5B-D9CB-469F-A165-70867728950E}\""), "Sample", "id"},
        {withMember("blob", "\"not base64!\""), "Sample", "blob"},
        {withMember("items", R"([{"name":"a"},{"count":1}])"), "Inner", "name"},
        {withMember("items", R"([{"name":"a","count":1.5}])"), "Inner", "count"},
        {withMember("items", R"({"name":"a"})"), "Sample", "items"},
    };
    for (const Case& c : cases) {
        try {
            Json::decode<Sample>(c.json);
            ADD_FAILURE() << "decoded: " << c.json.toStdString();
        } catch (const Json::DecodeError& error) {
            // record() is the innermost record being read, so a bad list item reports Inner rather
            // than Sample. The message must also contain the key.
            EXPECT_EQ(error.record(), QLatin1String(c.record)) << error.message().toStdString();
            EXPECT_EQ(error.key(), QLatin1String(c.key)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QLatin1String(c.key))) << error.message().toStdString();
        }
    }
}

TEST(JsonCodec, ErrorsShowWhereInTheListTheyHappened)
{
    // The second list element has an item missing its name. Indexes count from zero, so the path
    // reads [1].items[1].name.
    const QByteArray list = "[" + QByteArray(sampleJson) + "," + withMember("items", R"([{"name":"a"},{"count":1}])") + "]";
    try {
        Json::decode<QList<Sample>>(list);
        FAIL();
    } catch (const Json::DecodeError& error) {
        EXPECT_EQ(error.path(), QStringLiteral("[1].items[1].name"));
    }
}

TEST(JsonCodec, IntegersMustBeExact)
{
    struct Case {
        const char* json;
        std::optional<qint64> value;
    };
    // A number is accepted only if it is whole and fits qint64, whatever its spelling. 2.0, 1e3
    // and -0 read fine. One past qint64's maximum and 1e300 overflow, 0.5 is fractional, and a
    // string or a boolean is the wrong type.
    const Case cases[] = {
        {"0", 0},
        {"-0", 0},
        {"42", 42},
        {"2.0", 2},
        {"1e3", 1000},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        {"1e300", std::nullopt},
        {"0.5", std::nullopt},
        {"\"7\"", std::nullopt},
        {"true", std::nullopt},
    };
    for (const Case& c : cases) {
        const QJsonValue value = Json::parse(QByteArray("[") + c.json + "]").toArray().at(0);
        // Starts at -1, a value no case expects, so a read that leaves the variable untouched
        // cannot match.
        qint64 read = -1;
        try {
            Json::read(value, read);
            EXPECT_EQ(std::optional<qint64>(read), c.value) << c.json;
        } catch (const Json::DecodeError&) {
            EXPECT_FALSE(c.value) << c.json;
        }
    }
}

TEST(JsonCodec, ParseErrorsAndNonFiniteNumbersAreReported)
{
    EXPECT_THROW(Json::parse("[1,"), Json::DecodeError);
    // 1e400 overflows a double; parse reports it instead of yielding infinity.
    EXPECT_THROW(Json::parse("[1e400]"), Json::DecodeError);
    EXPECT_THROW(Json::parse("\"text\""), Json::DecodeError);
    // NaN and infinity have no JSON form, so encode and serialize throw EncodeError when they meet
    // them.
    EXPECT_THROW(Json::encode(Date{std::numeric_limits<double>::quiet_NaN()}), Json::EncodeError);
    EXPECT_THROW(Json::serialize(QJsonArray{std::numeric_limits<double>::infinity()}), Json::EncodeError);
}

TEST(JsonCodec, EscapesControlCharactersAndQuotes)
{
    const QJsonArray array{QStringLiteral("a\"b\\c\n\t\x01/")};
    EXPECT_EQ(Json::serialize(array, Json::Format::Compact), QByteArray(R"(["a\"b\\c\n\t\u0001\/"])"));
    EXPECT_EQ(Json::parse(Json::serialize(array)).toArray(), array);
}

TEST(JsonCodec, NumbersUseTheShortestExactForm)
{
    // Each double prints in the shortest text that reads back exactly: 1.0 as 1, and 1e21 in
    // exponent form. The qint64 9007199254740993 (2^53 + 1) cannot be held exactly by a double,
    // yet it keeps every digit.
    const QJsonArray array{0.1, 1.0, -2.5, 1e21, 123456789.125, qint64(9007199254740993)};
    EXPECT_EQ(Json::serialize(array, Json::Format::Compact), QByteArray("[0.1,1,-2.5,1e+21,123456789.125,9007199254740993]"));
}
