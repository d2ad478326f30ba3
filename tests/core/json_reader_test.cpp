/*
 * Tests the JSON reader behind Json::decode and Json::parse on text that is exact, malformed or
 * hostile. Local Note and Holder records mix required, optional, defaulted and lenient keys, so a
 * single read touches every mode. The cases check escapes and surrogate pairs, where a string's
 * closing quote can fall, strict base64, key order and skipped values, recovery inside lenient
 * fields, and the nesting depth limit. They also check that parse builds the same values as
 * QJsonDocument.
 */
#include "core/json_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace QSCore;

namespace {

enum class Tone { plain, bold };

// Only text and count must be present, and count may be null. data and tags may be missing, and
// tone falls back to plain when it cannot be read.
struct Note {
    QString text;
    std::optional<qint64> count;
    QByteArray data;
    Tone tone = Tone::plain;
    QList<QString> tags;

    bool operator==(const Note&) const = default;
    static constexpr const char* jsonName = "Note";
    static void fields(auto& f, auto& r)
    {
        f("text", r.text);
        f("count", r.count);
        f.defaulted("data", r.data);
        f.lenient("tone", r.tone);
        f.defaulted("tags", r.tags);
    }
};

// Holds Notes both in a list and in a lenient field, with a required key written after them, to
// show that a value passed over leniently does not stop the keys that follow.
struct Holder {
    QList<Note> notes;
    Note lenientNote;
    QString after;

    bool operator==(const Holder&) const = default;
    static constexpr const char* jsonName = "Holder";
    static void fields(auto& f, auto& r)
    {
        f("notes", r.notes);
        f.lenient("lenientNote", r.lenientNote);
        f("after", r.after);
    }
};

} // namespace

template <>
struct QSCore::Json::EnumText<Tone> {
    static constexpr std::pair<Tone, const char*> items[] = {{Tone::plain, "plain"}, {Tone::bold, "bold"}};
};

TEST(JsonReader, ReadsStringsExactlyAndRefusesWhatHasNoUnicodeForm)
{
    struct Case {
        const char* json;
        std::optional<QString> text; // nothing: the file is refused
    };
    // Lone, reversed or unpaired surrogate escapes, unknown escapes, bad hex digits, raw control
    // characters and invalid UTF-8 are all refused. Valid escapes, raw UTF-8, and surrogate pairs
    // in either hex case are kept.
    const Case cases[] = {
        {R"("plain")", QStringLiteral("plain")},
        {R"("a\/b\\c\"d\n\t\b\f\r")", QStringLiteral("a/b\\c\"d\n\t\b\f\r")},
        {R"("\u00e9\u20ac")", QStringLiteral("\u00e9\u20ac")},
        {"\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"", QString::fromUtf8("\u00e9\u20ac\U0001F600")},
        {R"("\ud83d\ude00 and \uD83D\uDE00")", QString::fromUtf8("\U0001F600 and \U0001F600")},
        {R"("\ud800")", std::nullopt},
        {R"("\udc00")", std::nullopt},
        {R"("x\ud83dy")", std::nullopt},
        {R"("\ud83d\u0041")", std::nullopt},
        {R"("\ud83d\ud83d")", std::nullopt},
        {R"("\ude00\ud83d")", std::nullopt},
        {R"("\x41")", std::nullopt},
        {R"("\u12G4")", std::nullopt},
        {"\"tab\tinside\"", std::nullopt},
        {"\"\xed\xa0\x80\"", std::nullopt},  // a surrogate written as UTF-8
        {"\"\xc3\x28\"", std::nullopt},      // not UTF-8
    };
    for (const Case& c : cases) {
        // count is given as null so that the required key is present and only the text decides
        // whether the read succeeds.
        const QByteArray json = QByteArray(R"({"text":)") + c.json + R"(,"count":null})";
        try {
            const Note note = Json::decode<Note>(json);
            ASSERT_TRUE(c.text) << c.json << " read as " << note.text.toStdString();
            EXPECT_EQ(note.text, *c.text) << c.json;
        } catch (const Json::DecodeError& error) {
            EXPECT_FALSE(c.text) << c.json << ": " << error.message().toStdString();
        }
        // The generic reader used for settings and the work export agrees.
        if (!c.text)
            EXPECT_THROW(Json::parse(QByteArray("[") + c.json + "]"), Json::DecodeError) << c.json;
        else
            EXPECT_EQ(Json::parse(QByteArray("[") + c.json + "]").toArray().at(0).toString(), *c.text) << c.json;
    }
}

TEST(JsonReader, StringsEndWhereTheirQuoteIsWhateverTheirLengthAndPlace)
{
    // Strings are scanned for their end many bytes at a time; the end may fall
    // anywhere in a block, an escape may come first, and the last string of a
    // text may end right before the text does.
    for (int length = 0; length < 40; ++length) {
        const QByteArray plain(length, 'a');
        const QByteArray escaped = plain + "\\n" + plain;
        const QString escapedText = QString::fromLatin1(plain) + u'\n' + QString::fromLatin1(plain);
        const QByteArray key = "k" + plain;
        // A key and a value of the same varying length come first, so the closing quotes of the
        // later strings shift by one byte on each pass and land at every offset within a scan
        // block.
        const QByteArray json = "{\"" + key + "\":\"" + plain + "\",\"text\":\"" + escaped + "\",\"count\":null}";
        const Note note = Json::decode<Note>(json);
        EXPECT_EQ(note.text, escapedText) << length;
        const QJsonArray last = Json::parse("[\"" + escaped + "\",\"" + plain + "\"]").toArray();
        EXPECT_EQ(last.at(0).toString(), escapedText) << length;
        EXPECT_EQ(last.at(1).toString(), QString::fromLatin1(plain)) << length;
    }
}

TEST(JsonReader, Base64MustBePaddedStandardText)
{
    struct Case {
        const char* data;
        std::optional<QByteArray> bytes;
    };
    // Only standard, padded base64 is read. A missing pad, a space, a newline, the URL-safe
    // alphabet and padding in the middle all fail. An empty string gives empty bytes.
    const Case cases[] = {
        {"QUI=", QByteArray("AB")},   {"QUJD", QByteArray("ABC")}, {"", QByteArray()},
        {"QUI", std::nullopt},        {"QQ", std::nullopt},        {"QU I=", std::nullopt},
        {"QUI=\\n", std::nullopt},    {"QU-_", std::nullopt},      {"QUI=QUI=", std::nullopt},
    };
    for (const Case& c : cases) {
        const QByteArray json = QByteArray(R"({"text":"t","count":1,"data":")") + c.data + "\"}";
        try {
            // value_or puts in a marker for the refused cases, so a read that should have failed
            // compares unequal instead of passing.
            EXPECT_EQ(Json::decode<Note>(json).data, c.bytes.value_or("(refused)")) << c.data;
        } catch (const Json::DecodeError& error) {
            EXPECT_FALSE(c.bytes) << c.data;
            EXPECT_EQ(error.key(), QStringLiteral("data"));
        }
    }
}

TEST(JsonReader, FindsKeysInAnyOrderAndChecksTheOnesItIgnores)
{
    const Note sorted = Json::decode<Note>(R"({"count":2,"tags":["a"],"text":"x","tone":"bold"})");
    // The unknown key holds nested arrays, an object and null, and all of it must be skipped
    // before the later keys are found.
    const Note unsorted = Json::decode<Note>(R"({"tone":"bold","text":"x","unknown":{"deep":[1,{"k":null}]},"tags":["a"],"count":2})");
    EXPECT_EQ(sorted, unsorted);
    EXPECT_EQ(sorted.tone, Tone::bold);
    // A byte order mark before the text is passed over, as the document tree did.
    EXPECT_EQ(Json::decode<Note>("\xEF\xBB\xBF" R"({"count":2,"tags":["a"],"text":"x","tone":"bold"})"), sorted);

    // An ignored value must still be JSON; so must everything after the root.
    const char* broken[] = {
        R"({"text":"x","unknown":tru})",
        R"({"text":"x","unknown":[1,]})",
        R"({"text":"x","unknown":"\ud800"})",
        R"({"text":"x","unknown":01})",
        R"({"text":"x"} {"text":"y"})",
        R"({"text":"x"}])",
        R"({"text":"x")",
        R"({"text":"x",)",
        R"({"text":"x","tags":["a")",
        R"([{"text":"x"})",
        R"([[{"text":"x"}])",
        "",
        "   ",
        R"("text")",
        "42",
    };
    // Every text is tried as a record, as a list of records and through the generic parse, and all
    // three must fail. This includes wrong root kinds, text after the root, and empty or blank
    // input.
    for (const char* json : broken) {
        EXPECT_THROW(Json::decode<Note>(json), Json::DecodeError) << json;
        EXPECT_THROW(Json::decode<QList<Note>>(json), Json::DecodeError) << json;
        EXPECT_THROW(Json::parse(json), Json::DecodeError) << json;
    }
}

TEST(JsonReader, LenientFieldsKeepTheirValueAndTheReadGoesOn)
{
    // A lenient record that fails deep inside is passed over; the keys after it still count.
    const Holder holder = Json::decode<Holder>(
        R"({"after":"kept","lenientNote":{"count":1,"tags":["a",2,"b"],"text":"n"},"notes":[{"text":"a","tone":"loud"},{"text":"b","tone":{"x":[1]}}]})");
    // lenientNote fails on a number in its tags, so the whole note falls back to Note{}. The
    // unreadable tones leave both notes plain, and after, read once those failures are over, still
    // gets its value.
    EXPECT_EQ(holder.after, QStringLiteral("kept"));
    EXPECT_EQ(holder.lenientNote, Note{});
    ASSERT_EQ(holder.notes.size(), 2);
    EXPECT_EQ(holder.notes[0].tone, Tone::plain);
    EXPECT_EQ(holder.notes[1].tone, Tone::plain);
    // A text that is not JSON is never passed over, lenient or not.
    EXPECT_THROW(Json::decode<Holder>(R"({"after":"x","lenientNote":{"text":tru},"notes":[]})"), Json::DecodeError);
}

TEST(JsonReader, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    // Every depth must be refused, both inside a skipped key and at parse's root. Since 100 levels
    // must still parse, the limit lies between 100 and 600.
    for (const int depth : {600, 5000, 100000}) {
        const QByteArray nested = QByteArray(depth, '[') + QByteArray(depth, ']');
        EXPECT_THROW(Json::decode<Note>(R"({"text":"x","unknown":)" + nested + "}"), Json::DecodeError) << depth;
        EXPECT_THROW(Json::parse(nested), Json::DecodeError) << depth;
    }
    EXPECT_NO_THROW(Json::parse(QByteArray(100, '[') + QByteArray(100, ']')));
}

TEST(JsonReader, GenericValuesMatchTheDocumentTree)
{
    // The input holds an integer beyond a double's exact range, a large double, every literal, an
    // escape, empty containers and an empty key.
    const QByteArray json = R"({"a":[1,-2.5,9007199254740993,1e300,true,false,null,"t\u00e9"],"b":{"z":{},"y":[]},"":""})";
    const QJsonValue read = Json::parse(json);
    EXPECT_EQ(read, QJsonDocument::fromJson(json).object());
    // The big integer must come back exact through toInteger rather than rounded through a double.
    EXPECT_EQ(read.toObject().value("a").toArray().at(2).toInteger(), 9007199254740993);
}
