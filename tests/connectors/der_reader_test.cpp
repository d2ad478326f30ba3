/*
 * Tests DERReader, which reads one tag-length-value item of an expected tag at its position. On
 * success it returns the contents and moves past the item. On any refusal it returns std::nullopt
 * and stays put. The cases cover the length forms it takes and those it refuses.
 */
#include "connectors/der_reader.h"

#include <gtest/gtest.h>

using QSConnectors::DERReader;

TEST(DERReader, ReadsEveryLengthFormAndRefusesTheRest)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        std::optional<QByteArray> contents;
    };
    const QByteArray five("abcde");
    // A length that is longer than it needs to be is still accepted. The indefinite form, a form
    // beyond four length bytes, contents running past the end and missing length bytes are
    // refused.
    const Case cases[] = {
        {"short form", QByteArray("\x04\x05", 2) + five, five},
        {"0x81", QByteArray("\x04\x81\x05", 3) + five, five},
        {"0x82 not shortest", QByteArray("\x04\x82\x00\x05", 4) + five, five},
        {"0x84", QByteArray("\x04\x84\x00\x00\x00\x05", 6) + five, five},
        {"0x80 indefinite", QByteArray("\x04\x80", 2) + five, std::nullopt},
        {"0x85", QByteArray("\x04\x85\x00\x00\x00\x00\x05", 7) + five, std::nullopt},
        {"past the end", QByteArray("\x04\x06", 2) + five, std::nullopt},
        {"length bytes missing", QByteArray("\x04\x82\x00", 3), std::nullopt},
        {"other tag", QByteArray("\x30\x05", 2) + five, std::nullopt},
        {"one byte", QByteArray("\x04", 1), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases) {
        DERReader reader(c.bytes);
        EXPECT_EQ(reader.read(0x04), c.contents) << c.name;
        // Each accepted case is exactly one item, so success leaves the position at the end. Every
        // refusal leaves it at 0.
        EXPECT_EQ(reader.position(), c.contents ? c.bytes.size() : 0) << c.name;
    }
}

TEST(DERReader, ReadsItemsInTurn)
{
    DERReader reader(QByteArray("\x02\x01\x00\x30\x00\x04\x02hi", 9));
    EXPECT_EQ(reader.read(0x02), QByteArray("\x00", 1));
    // The tag mismatch consumes nothing, which is why the following read of 0x30 still succeeds.
    EXPECT_EQ(reader.read(0x04), std::nullopt); // a SEQUENCE comes first
    // An item with zero length yields an empty array, not std::nullopt.
    EXPECT_EQ(reader.read(0x30), QByteArray());
    EXPECT_EQ(reader.read(0x04), QByteArray("hi"));
    // At the end of the input the read gives std::nullopt.
    EXPECT_EQ(reader.read(0x04), std::nullopt);
}
