/*
 * Tests the address parser and the two link checks built on it. UrlParts::parse splits a text into
 * scheme, user info, host, port, path, query and fragment, and returns an empty optional when the
 * text breaks its grammar. text() joins the parts back into one address. webAddress and usableURL
 * read an address as a web link: the first wants an http or https scheme and a host, and the
 * second also refuses any user info.
 */
#include "core/url_parts.h"

#include <gtest/gtest.h>

using namespace QSCore;

TEST(UrlParts, SplitsAnAddressIntoItsParts)
{
    // The host keeps its capital letter and the %20 escape stays encoded in the query, which lets
    // text() give back exactly the input.
    const auto parts = UrlParts::parse(u"https://user:pw@Example.com:8080/a/b?x=1&y=%20#frag");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->scheme, QStringLiteral("https"));
    EXPECT_EQ(parts->userInfo, QStringLiteral("user:pw"));
    EXPECT_EQ(parts->host, QStringLiteral("Example.com"));
    EXPECT_EQ(parts->port, QStringLiteral("8080"));
    EXPECT_EQ(parts->path, QStringLiteral("/a/b"));
    EXPECT_EQ(parts->query, QStringLiteral("x=1&y=%20"));
    EXPECT_EQ(parts->fragment, QStringLiteral("frag"));
    EXPECT_EQ(parts->text(), QStringLiteral("https://user:pw@Example.com:8080/a/b?x=1&y=%20#frag"));
}

TEST(UrlParts, FollowsTheGrammarStrictly)
{
    struct Case {
        const char16_t* text;
        bool parses;
        std::optional<QString> scheme;
    };
    // A leading name followed by a colon, as in example.com:8080, parses with that name as its
    // scheme, while 1host:80, whose leading name begins with a digit, is refused. Spaces,
    // non-ASCII letters, bad escapes and a port with letters all fail, a bracketed host must be
    // hex, and the empty text parses with no scheme.
    const Case cases[] = {
        {u"example.com/path", true, std::nullopt},
        {u"example.com:8080", true, QStringLiteral("example.com")},
        {u"localhost:8080", true, QStringLiteral("localhost")},
        {u"1host:80", false, std::nullopt},
        {u"https://exa mple.com", false, std::nullopt},
        {u" https://example.com", false, std::nullopt},
        {u"https://example.com/caf\u00e9", false, std::nullopt},
        {u"https://example.com/%zz", false, std::nullopt},
        {u"https://example.com:80a/", false, std::nullopt},
        {u"https://[::1]:8080/", true, QStringLiteral("https")},
        {u"https://[nothex]/", false, std::nullopt},
        {u"", true, std::nullopt},
        {u"mailto:someone@example.com", true, QStringLiteral("mailto")},
    };
    for (const Case& c : cases) {
        const auto parts = UrlParts::parse(QStringView(c.text));
        EXPECT_EQ(bool(parts), c.parses) << QString::fromUtf16(c.text).toStdString();
        if (parts) {
            EXPECT_EQ(parts->scheme, c.scheme) << QString::fromUtf16(c.text).toStdString();
        }
    }
}

TEST(UrlParts, QueryItemNamesAreDecoded)
{
    // %5F decodes to an underscore in the name. An item with no equals sign is named in full, and
    // b=1=2 is named b, so a name ends at the first equals sign.
    const auto parts = UrlParts::parse(u"https://a.com/?utm%5Fsource=x&plain&b=1=2");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->queryItemNames(), (QStringList{"utm_source", "plain", "b"}));
}

// A web address needs an http or https scheme and a host; a usable link
// carries no user name or password besides.
TEST(UsableURL, AcceptsOnlyHttpAddressesWithAHostAndNoCredentials)
{
    struct Case {
        const char16_t* text;
        bool web;
        bool usable;
    };
    const Case cases[] = {
        {u"https://example.com", true, true},
        {u"HTTP://Example.com/x", true, true},
        {u"http://localhost:3000", true, true},
        {u"example.com", false, false},
        {u" https://example.com", false, false},
        {u"https://example.com ", false, false},
        {u"ftp://example.com", false, false},
        {u"https://user@example.com", true, false},
        {u"https://user:pw@example.com", true, false},
        {u"https://@example.com", true, false},
        {u"https:///path", false, false},
        {u"https:", false, false},
        {u"javascript:alert(1)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(webAddress(QStringView(c.text)).has_value(), c.web);
        EXPECT_EQ(usableURL(QStringView(c.text)), c.usable);
    }
}
