/*
 * Tests SharedOptional as a record field. Copies point at one shared value until one side is
 * assigned or reset, and equality compares contents. The JSON codec treats the field like
 * std::optional, leaving it out when empty and reading null as empty.
 */
#include "core/json_codec.h"
#include "core/shared_optional.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

struct Note {
    QString text;
    bool operator==(const Note&) const = default;
    static constexpr const char* jsonName = "Note";
    static void fields(auto& f, auto& r) { f("text", r.text); }
};

struct Holder {
    SharedOptional<Note> note;
    bool operator==(const Holder&) const = default;
    static constexpr const char* jsonName = "Holder";
    static void fields(auto& f, auto& r) { f("note", r.note); }
};

} // namespace

TEST(SharedOptional, CopiesShareUntilOneIsReplaced)
{
    Holder a;
    EXPECT_FALSE(a.note);
    a.note = Note{"first"};
    Holder b = a;
    // Same address: the copy shares the stored Note rather than duplicating it.
    EXPECT_EQ(&*a.note, &*b.note);
    b.note = Note{"second"};
    // Assigning gave b its own value, and a still sees the old one.
    EXPECT_EQ(a.note->text, QStringLiteral("first"));
    EXPECT_EQ(b.note->text, QStringLiteral("second"));
    EXPECT_NE(a, b);
    b.note = Note{"first"};
    // b now holds a separate Note with the same text, and the holders compare equal.
    EXPECT_EQ(a, b); // equal by value, not by identity
    b.note.reset();
    EXPECT_NE(a, b);
    // After the reset, b equals a default Holder, whose note is empty.
    EXPECT_EQ(b, Holder{});
}

TEST(SharedOptional, ReadsAndWritesLikeAnOptionalKey)
{
    EXPECT_EQ(Json::encode(Holder{}, Json::Format::Compact), QByteArray("{}"));
    const Holder filled{Note{"x"}};
    EXPECT_EQ(Json::encode(filled, Json::Format::Compact), QByteArray(R"({"note":{"text":"x"}})"));
    EXPECT_EQ(Json::decode<Holder>(R"({"note":{"text":"x"}})"), filled);
    EXPECT_EQ(Json::decode<Holder>(R"({"note":null})"), Holder{});
    // An object without the required text key fails, so the inner Note is read strictly.
    EXPECT_THROW(Json::decode<Holder>(R"({"note":{}})"), Json::DecodeError);
}
