#include "domain/library_text.h"

#include <gtest/gtest.h>

using namespace QSCore;

// Trimming takes Unicode's white space and line breaks at both ends and
// keeps the inner spacing; trimming spaces leaves line breaks.
TEST(LibraryText, TrimmingAtBothEnds)
{
    const struct Case {
        const char16_t* text;
        const char16_t* trimmed;
        const char16_t* trimmedSpaces;
    } cases[] = {
        {u"  a  b \t", u"a  b", u"a  b"},
        {u"\u3000\u00A0idea\u2003", u"idea", u"idea"},
        {u"\n line \r\n", u"line", u"\n line \r\n"},
        {u"\u2028\u0085x\u2029", u"x", u"\u2028\u0085x\u2029"},
        {u"\u200Bzero width\u200B", u"\u200Bzero width\u200B", u"\u200Bzero width\u200B"},
        {u"\U0001F600 ", u"\U0001F600", u"\U0001F600"},
        {u" \t\n", u"", u"\n"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(LibraryText::trimmed(text), QString::fromUtf16(c.trimmed));
        EXPECT_EQ(LibraryText::trimmedSpaces(text), QString::fromUtf16(c.trimmedSpaces));
    }
}
