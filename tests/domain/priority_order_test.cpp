/*
 * Checks PriorityOrder on recommendations and on id lists. sorted puts ranked items before
 * unranked ones, with lower ranks first. It then orders by higher user impact and then by newer
 * creation time, and it keeps input order on full ties. moving puts one id in front of another.
 * Both tests are case tables run in one loop, and each case name is attached to its failure
 * message.
 */
#include "domain/priority_order.h"
#include "core/uuid.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

// Sets only the fields the ordering reads, plus a fresh id. createdAt is a plain number, so a
// larger value is newer, and passing {} as rank leaves the item unranked.
Recommendation item(const char* title, std::optional<qint64> rank, RatingLevel impact, double createdAt)
{
    Recommendation r;
    r.id = newUuid();
    r.title = QString::fromLatin1(title);
    r.ownerRank = rank;
    r.userImpact = impact;
    r.createdAt = Date{createdAt};
    return r;
}

// Reduces a result to its titles so each case compares short readable lists.
QStringList titles(const QList<Recommendation>& list)
{
    QStringList out;
    for (const Recommendation& r : list)
        out << r.title;
    return out;
}

} // namespace

TEST(PriorityOrder, SortsRankedThenImpactThenNewest)
{
    struct Case {
        const char* name;
        QList<Recommendation> input;
        QStringList expected;
    };
    const auto low = RatingLevel::low, medium = RatingLevel::medium, high = RatingLevel::high;
    // In "equal ranks fall back to impact, then time", all three items share rank 3. "low" is the
    // newest at 9 yet comes last because its impact is low. Between the two high items, createdAt
    // 5 beats 1, giving new, old, low. In "full ties keep input order", c and d (rank 2) lead in
    // their given order and a and b follow, so the sort must be stable.
    const Case cases[] = {
        {"impact beats time among unranked",
         {item("m", {}, medium, 900), item("h", {}, high, 1)},
         {"h", "m"}},
        {"any rank beats no rank", {item("u", {}, high, 900), item("r", 5, low, 1)}, {"r", "u"}},
        {"zero and negative ranks first",
         {item("1", 1, high, 0), item("0", 0, low, 0), item("-2", -2, low, 0)},
         {"-2", "0", "1"}},
        {"equal ranks fall back to impact, then time",
         {item("old", 3, high, 1), item("low", 3, low, 9), item("new", 3, high, 5)},
         {"new", "old", "low"}},
        {"full ties keep input order",
         {item("a", {}, medium, 5), item("b", {}, medium, 5), item("c", 2, low, 0), item("d", 2, low, 0)},
         {"c", "d", "a", "b"}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(titles(PriorityOrder::sorted(c.input)), c.expected) << c.name;
}

TEST(PriorityOrder, Moving)
{
    // absent is never placed in any list, and d serves only as a target in the four-item case.
    const QUuid a = newUuid(), b = newUuid(), c = newUuid(), d = newUuid(), absent = newUuid();
    struct Case {
        const char* name;
        QUuid moved;
        QUuid before;
        QList<QUuid> list;
        QList<QUuid> expected;
    };
    // The list is left untouched when an id moves before itself or when either id is missing.
    // Otherwise the moved id is taken out and put directly before the target, so {a, b, c, d} with
    // a before d gives {b, c, a, d}. Every copy of the moved id is removed first, so {a, b, a, c}
    // with a before c yields {b, a, c}.
    const Case cases[] = {
        {"before itself", b, b, {a, b, c}, {a, b, c}},
        {"before a missing id", a, absent, {a, b, c}, {a, b, c}},
        {"a missing id", absent, a, {a, b, c}, {a, b, c}},
        {"later before earlier", c, a, {a, b, c}, {c, a, b}},
        {"already directly before", a, b, {a, b, c}, {a, b, c}},
        {"first before last", a, d, {a, b, c, d}, {b, c, a, d}},
        {"twice becomes once", a, c, {a, b, a, c}, {b, a, c}},
    };
    for (const Case& t : cases)
        EXPECT_EQ(PriorityOrder::moving(t.moved, t.before, t.list), t.expected) << t.name;
}
