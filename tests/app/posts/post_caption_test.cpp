/*
 * Tests caption shaping for social platforms, including X weighted length with links at 23 and CJK
 * or emoji at 2. Captions are cut by characters or by X weight and end in an ellipsis, cutting at
 * a space or line break if one falls late enough. Hashtags can be listed and capped, fit applies
 * each platform's rules, and links are shortened for display. UnicodeText::characters is checked
 * against ICU's character break iterator on texts chosen for their segmentation edge cases.
 */
#include "posts/post_caption.h"
#include "posts/social_platforms.h"
#include "posts/unicode_text.h"

#include <gtest/gtest.h>
#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <functional>

using namespace Quillstar;

namespace {

// Dereferences the lookup without checking it, so only ids that exist may be passed.
SocialPlatform platform(const char16_t* id)
{
    return *SocialPlatforms::platform(id);
}

// Converts text for gtest failure messages.
std::string show(const QString& text)
{
    return text.toStdString();
}

// Where ICU's own character break rules end each character of a text.
QList<qsizetype> icuCharacterEnds(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    // A root-locale character iterator applies ICU's default character break rules with no
    // language tailoring. A failed status is only reported, not fatal.
    std::unique_ptr<icu::BreakIterator> breaks(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    EXPECT_TRUE(U_SUCCESS(status));
    // The UTF-16 units are handed over as they are, lone surrogates included, so ICU's offsets are
    // QString code-unit offsets.
    const icu::UnicodeString source(text.utf16(), int32_t(text.size()));
    breaks->setText(source);
    QList<qsizetype> ends;
    // first() resets to offset 0, and each next() gives where the following character ends until
    // DONE. An empty text gives an empty list.
    breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; end = breaks->next())
        ends.append(end);
    return ends;
}

// Texts where counting characters has edges: line breaks, controls, marks
// joining plain letters, emoji sequences, scripts, broken surrogates, and long
// runs of plain text around them.
QList<QString> countingTexts()
{
    // The sentence is 42 units long. Sixty copies, with a blank line after every tenth, make
    // longPlain 60 × 42 + 6 × 2 = 2532 units.
    const QString sentence = QStringLiteral("Plan the week on Monday, then keep to it. ");
    QString longPlain;
    for (int i = 0; i < 60; ++i)
        longPlain += sentence + (i % 10 == 9 ? QStringLiteral("\n\n") : QString());
    return {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("Hi, you! (ok?) #tag"),
        QStringLiteral("a\r\nb\r\n"),
        QStringLiteral("\r\r\n\n\r"),
        QStringLiteral("\n\r"),
        QString::fromUtf16(u"tab\tand\x7f\x01 controls"),
        QString::fromUtf16(u"caf\u00e9 na\u00efve\u00ad\u00a0\u0085\u009f\u00ff\u02ff"),
        QString::fromUtf16(u"e\u0301 and a\u0300\u0301\u0302"),
        QString::fromUtf16(u"\r\u0301 \n\u0300"),
        QString::fromUtf16(u"\u0301 starts with a mark"),
        QString::fromUtf16(u"\u00a9\ufe0f \u00a9\u200d\u00ae \u00ae\ufe0f\u200d\U0001F525"),
        QString::fromUtf16(u"1\ufe0f\u20e3 #\u20e3 *\ufe0f\u20e3"),
        QString::fromUtf16(u"\U0001F468\u200D\U0001F469\u200D\U0001F467 and \U0001F44D\U0001F3FD"),
        QString::fromUtf16(u"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA\U0001F1EB"),
        QString::fromUtf16(u"\u1100\u1161\u11a8 \ud55c\uad6d"),
        QString::fromUtf16(u"\u0928\u092e\u0938\u094d\u0924\u0947 \u0e01\u0e33"),
        QString::fromUtf16(u"\u0600123 \u0645\u0631\u062d\u0628\u0627"),
        QString::fromUtf16(u"\u4e2d\u6587\u3053\u3093"),
        QString(QChar(0xd800)) + QStringLiteral(" lone ") + QChar(0xdc00) + QStringLiteral(" halves ") + QChar(0xd83d),
        QString(QChar(0xdc00)) + QChar(0x0301),
        longPlain,
        QStringLiteral("ab\r\n").repeated(300),
        QStringLiteral("\r\n").repeated(300),
        longPlain + QString::fromUtf16(u"\U0001F680 ") + longPlain + QString::fromUtf16(u"e\u0301"),
    };
}

} // namespace

TEST(PostCaption, XWeightedLengthAcrossScripts)
{
    struct Case {
        const char* name;
        const char16_t* text;
        qsizetype weight;
    };
    const Case cases[] = {
        {"empty", u"", 0},
        {"Latin", u"abc", 3},
        {"ASCII punctuation and spaces", u"Hi, you! (ok?)", 14},
        {"accent decomposed, then composed", u"he\u0301llo", 5},
        {"Cyrillic", u"\u043f\u0440\u0438\u0432\u0435\u0442", 6},
        {"Arabic", u"\u0645\u0631\u062d\u0628\u0627", 5},
        {"Devanagari", u"\u0928\u092e\u0938\u094d\u0924\u0947", 6},
        {"CJK ideographs", u"\u4e2d\u6587", 4},
        {"kana", u"\u3053\u3093\u306b\u3061\u306f", 10},
        {"Hangul", u"\ud55c\uad6d", 4},
        {"em dash and curly quotes", u"\u201ca\u2014b\u201d", 5},
        {"ellipsis", u"\u2026", 2},
        {"line feed", u"a\nb", 3},
        {"CR LF is one character of two scalars", u"a\r\nb", 4},
        {"copyright alone", u"\u00a9", 1},
        {"copyright as emoji", u"\u00a9\ufe0f", 2},
        {"heart without selector", u"\u2764", 2},
        {"heart with selector", u"\u2764\ufe0f", 2},
        {"keycap with selector", u"1\ufe0f\u20e3", 2},
        {"keycap without selector", u"#\u20e3", 2},
        {"emoji", u"\U0001F600", 2},
        {"skin tone", u"\U0001F44D\U0001F3FD", 2},
        {"family joined by ZWJ", u"\U0001F468\u200D\U0001F469\u200D\U0001F467", 2},
        {"flag", u"\U0001F1EB\U0001F1F7", 2},
        {"emoji between words", u"go \U0001F680 now", 9},
        {"a long link", u"https://example.com/a/very/long/path/that/goes/on?and=on#more", 23},
        {"a link in capitals", u"HTTPS://EXAMPLE.COM/PATH", 23},
        {"link inside parentheses with a full stop", u"(https://example.com).", 26},
        {"a closing parenthesis that belongs to the link", u"https://x.org/a_(b))", 24},
        {"sentence punctuation after a link", u"Go https://a.com, https://b.com!", 52},
        {"the same address bare and with its scheme", u"Read example.com/guide (https://example.com/guide)", 54},
        {"bare address with www", u"Visit www.example.com.", 30},
        {"bare address on an app domain", u"quillstar.app", 23},
        {"non-ASCII host and path", u"https://\u4f8b\u3048.jp/\u30d1\u30b9", 23},
        {"scheme without a host", u"https://:80", 11},
        {"scheme alone", u"https://", 8},
        {"e-mail address", u"me@example.com", 14},
        {"file name", u"notes.txt", 9},
        {"Latin-1 letters, a soft hyphen and a no-break space", u"caf\u00e9 na\u00efve\u00ad\u00a0!", 13},
        {"marks after a plain letter", u"a\u0300\u0301", 2},
        {"Kelvin sign", u"\u212a", 1},
        {"long s in a bare address", u"example.\u017fo", 23},
        {"Kelvin sign in a bare address", u"bbc.co.u\u212a", 23},
        {"full stops without a domain", u"a.b.c and e.g. this.Next", 24},
        {"full stop before capitals", u"Done.COM is a word", 33},
        {"CR LF around a bare address", u"see x.com\r\nnow\r\n", 34},
        {"address without a scheme marker", u"http:/example", 13},
        {"plain letters then an emoji", u"plain text \U0001F600", 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostCaption::xWeightedLength(QStringView(c.text)), c.weight) << c.name;
}

// The result is at most limit characters, ellipsis included. "One, two, three, four" at 10 keeps 9
// characters, "One, two,", then drops the trailing comma before the ellipsis. With "Hello world
// again" at 16, the last space in the 15 kept characters is past the halfway mark, so the cut
// falls there. A limit of 1 gives a bare character, and a limit of 0 or less gives empty text. A
// leading hashtag mark or quotation mark is dropped, but a keycap or a marked punctuation sign is
// kept whole.
TEST(PostCaption, TruncateByCharacters)
{
    struct Case {
        const char* name;
        const char16_t* text;
        qsizetype limit;
        const char16_t* result;
    };
    const Case cases[] = {
        {"fits", u"Hello", 5, u"Hello"},
        {"fits with room", u"Hello", 10, u"Hello"},
        {"space in the first half is not a cut", u"Hello world again", 12, u"Hello world\u2026"},
        {"space in the second half is a cut", u"Hello world again", 16, u"Hello world\u2026"},
        {"limit one", u"Hello", 1, u"H"},
        {"limit zero", u"Hello", 0, u""},
        {"negative limit", u"Hello", -3, u""},
        {"limit two", u"Hello", 2, u"H\u2026"},
        {"leading hashtag loses its mark", u"#launch day is here", 10, u"launch\u2026"},
        {"leading quotation mark goes", u"\"Quoted words here\"", 10, u"Quoted\u2026"},
        {"only punctuation and spaces", u"... ,,, !!! ???", 5, u"\u2026"},
        {"trailing punctuation before the ellipsis goes", u"One, two, three, four", 10, u"One, two\u2026"},
        {"emoji are never split", u"\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD", 3,
         u"\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD\u2026"},
        {"a keycap number sign at the start stays whole", u"#\ufe0f\u20e3 Step one of the plan", 15, u"#\ufe0f\u20e3 Step one of\u2026"},
        {"a keycap asterisk at the start stays whole", u"*\ufe0f\u20e3 Stars and more", 12, u"*\ufe0f\u20e3 Stars\u2026"},
        {"a mark on punctuation keeps it", u"!\u0301 Loud words here", 10, u"!\u0301 Loud\u2026"},
        {"keycaps are never split", u"1\ufe0f\u20e32\ufe0f\u20e33\ufe0f\u20e34\ufe0f\u20e3", 3, u"1\ufe0f\u20e32\ufe0f\u20e3\u2026"},
        {"CJK", u"\u4e2d\u6587\u5b57\u7b26\u6d4b\u8bd5", 4, u"\u4e2d\u6587\u5b57\u2026"},
        {"CR LF counts once", u"ab\r\ncd ef", 5, u"ab\r\nc\u2026"},
        {"line break in the second half is a cut", u"First line here\nsecond", 20, u"First line here\u2026"},
    };
    for (const Case& c : cases) {
        const QString result = PostCaption::truncate(QStringView(c.text), c.limit);
        EXPECT_EQ(result, QString::fromUtf16(c.result)) << c.name << ": " << show(result);
        // Negative limits are clamped to 0 for this bound.
        EXPECT_LE(UnicodeText::characterCount(result), std::max<qsizetype>(c.limit, 0)) << c.name;
    }
}

// Here the ellipsis weighs 2. Six CJK characters at 7 keep two: 4 + 2 = 6, while a third would
// make 8. A limit of 2 leaves no room for any text before the ellipsis, so the result is empty
// rather than a bare ellipsis.
TEST(PostCaption, TruncateByXWeight)
{
    struct Case {
        const char* name;
        const char16_t* text;
        qsizetype limit;
        const char16_t* result;
    };
    const Case cases[] = {
        {"fits", u"abc", 3, u"abc"},
        {"nothing fits with an ellipsis", u"abcdef", 2, u""},
        {"cut at a word", u"hello world", 8, u"hello\u2026"},
        {"CJK weighs two", u"\u4e2d\u6587\u4e2d\u6587\u4e2d\u6587", 7, u"\u4e2d\u6587\u2026"},
        {"emoji weigh two", u"\U0001F600\U0001F600\U0001F600\U0001F600", 6, u"\U0001F600\U0001F600\u2026"},
        {"a link weighs 23 whatever its length", u"https://example.com/a/very/long/path/indeed and then some words", 30,
         u"https://example.com/a/very/long/path/indeed and\u2026"},
    };
    for (const Case& c : cases) {
        const QString result = PostCaption::truncate(QStringView(c.text), c.limit, CaptionCounting::xWeighted);
        EXPECT_EQ(result, QString::fromUtf16(c.result)) << c.name << ": " << show(result);
        EXPECT_LE(PostCaption::xWeightedLength(result), c.limit) << c.name;
    }
}

// Sweeps every limit from 0 to 60 over mixed texts and checks that both counting modes stay within
// the limit.
TEST(PostCaption, ShortenedCaptionsNeverExceedTheirLimit)
{
    const char16_t* texts[] = {
        u"Launch day! Our tiny app helps you plan posts \U0001F680 https://example.com/launch (see notes).",
        u"\u4eca\u65e5\u306f\u65b0\u3057\u3044\u30a2\u30d7\u30ea\u3092\u516c\u958b\u3057\u307e\u3057\u305f \u2764\ufe0f #launch",
        u"1\ufe0f\u20e3 Plan\r\n2\ufe0f\u20e3 Post\r\n3\ufe0f\u20e3 Repeat \U0001F468\u200D\U0001F469\u200D\U0001F467",
    };
    for (const char16_t* text : texts) {
        for (qsizetype limit = 0; limit <= 60; ++limit) {
            EXPECT_LE(UnicodeText::characterCount(PostCaption::truncate(QStringView(text), limit)), limit);
            EXPECT_LE(PostCaption::xWeightedLength(PostCaption::truncate(QStringView(text), limit, CaptionCounting::xWeighted)), limit);
        }
    }
}

// Tags are counted in order across lines, and the ones over the maximum are removed. A
// parenthesised tag, a lone #, a keycap or a # carrying a mark is not a tag. Spacing follows the
// expected results: "one   #x two" at 0 leaves four spaces, which become two, and elsewhere a run
// of two spaces becomes one. The result is trimmed.
TEST(PostCaption, LimitHashtags)
{
    struct Case {
        const char* name;
        const char16_t* text;
        std::optional<int> max;
        const char16_t* result;
    };
    const Case cases[] = {
        {"no maximum leaves the text untouched", u" #a #b ", std::nullopt, u" #a #b "},
        {"the counter runs across lines", u"#a #b\n#c #d", 3, u"#a #b\n#c"},
        {"zero removes every hashtag", u"#a #b\n#c #d", 0, u""},
        {"words stay", u"Launch day #a #b #c", 1, u"Launch day #a"},
        {"a removed word leaves single spaces", u"one #a two #b three", 1, u"one #a two three"},
        {"runs of spaces shrink by one pass", u"one   #x two", 0, u"one  two"},
        {"no hashtags: a parenthesis first, or a lone mark", u"(#a) # #b", 0, u"(#a) #"},
        {"a keycap is one character, not a hashtag", u"#\ufe0f\u20e3 #real", 0, u"#\ufe0f\u20e3"},
        {"CR LF lines", u"#a\r\n#b", 1, u"#a"},
        {"the result is trimmed", u"  text #a\n", 0, u"text"},
        {"within the maximum, runs of spaces still shrink by one pass", u"  one   two  #a\n#b  \n", 2, u"one  two #a\n#b"},
        {"within the maximum, a lone mark is no hashtag", u"#\u0301 #a\r\n#b\u3000", 2, u"#\u0301 #a\r\n#b"},
    };
    for (const Case& c : cases) {
        const QString result = PostCaption::limitHashtags(QStringView(c.text), c.max);
        EXPECT_EQ(result, QString::fromUtf16(c.result)) << c.name << ": " << show(result);
    }
}

// Each case runs fit for one platform and checks its rule. X counts 200 CJK characters double, so
// it keeps 139 of them plus the ellipsis: 278 + 2 = 280. Under X rules the same text would weigh
// 400, but Bluesky keeps all 200 characters. Threads drops hashtags past the first but keeps all
// 600 letters.
TEST(PostCaption, FitFollowsEachPlatformsRules)
{
    QString manyTags;
    for (int i = 1; i <= 31; ++i)
        manyTags += QStringLiteral(" #tag%1").arg(i);
    const QString longText = QString(600, u'a');
    const QString words = QStringLiteral("word ").repeated(70); // 350 characters
    struct Case {
        const char* name;
        const char16_t* platform;
        QString caption;
        std::function<void(const QString&)> check;
    };
    const Case cases[] = {
        {"trimmed everywhere", u"facebook", QStringLiteral("  \n Hello #a \r\n"), [](const QString& r) { EXPECT_EQ(r, QStringLiteral("Hello #a")); }},
        {"Instagram keeps 30 hashtags", u"instagram", QStringLiteral("Launch") + manyTags,
         [](const QString& r) { EXPECT_EQ(PostCaption::hashtags(r).size(), 30); EXPECT_FALSE(r.contains(QStringLiteral("#tag31"))); }},
        {"Threads keeps one hashtag and never shortens", u"threads", longText + QStringLiteral(" #a #b"),
         [&](const QString& r) { EXPECT_EQ(r, longText + QStringLiteral(" #a")); }},
        {"Reddit removes every hashtag", u"reddit", QStringLiteral("Made a thing #a #b"), [](const QString& r) { EXPECT_EQ(r, QStringLiteral("Made a thing")); }},
        {"Reddit shortens to 40000", u"reddit", QString(40001, u'b'), [](const QString& r) { EXPECT_EQ(UnicodeText::characterCount(r), 40000); }},
        {"LinkedIn limits no hashtags", u"linkedin", QStringLiteral("Hi #a #b #c #d #e"), [](const QString& r) { EXPECT_EQ(PostCaption::hashtags(r).size(), 5); }},
        {"TikTok shortens by characters", u"tiktok", QString(4001, u'c'),
         [](const QString& r) { EXPECT_EQ(UnicodeText::characterCount(r), 4000); EXPECT_TRUE(r.endsWith(u'\u2026')); }},
        {"X keeps every hashtag", u"x", QStringLiteral("Go #a #b #c"), [](const QString& r) { EXPECT_EQ(r, QStringLiteral("Go #a #b #c")); }},
        {"X shortens by weight", u"x", words + QStringLiteral("https://example.com"),
         [](const QString& r) { EXPECT_LE(PostCaption::xWeightedLength(r), 280); EXPECT_GT(PostCaption::xWeightedLength(r), 270); }},
        {"X counts CJK double", u"x", QString(200, QChar(0x4e2d)),
         [](const QString& r) { EXPECT_EQ(r, QString(139, QChar(0x4e2d)) + QStringLiteral("\u2026")); EXPECT_EQ(PostCaption::xWeightedLength(r), 280); }},
        {"Bluesky counts characters", u"bluesky", QString(200, QChar(0x4e2d)), [](const QString& r) { EXPECT_EQ(r.size(), 200); }},
    };
    for (const Case& c : cases) {
        // Labels failures raised inside the case's check with its name.
        SCOPED_TRACE(c.name);
        c.check(PostCaption::fit(c.caption, platform(c.platform)));
    }
}

// Tags split on any whitespace, including no-break space, ideographic space, line separator and
// NEL. A tag keeps trailing punctuation such as "#day,", and "##" counts. Duplicates stay in
// order. A # followed by a keycap, a lone mark or whitespace is not a tag.
TEST(PostCaption, Hashtags)
{
    struct Case {
        const char16_t* text;
        QList<QString> tags;
    };
    const Case cases[] = {
        {u"", {}},
        {u"no tags here", {}},
        {u"Launch #day, #2 #\n#x\u00a0#y ##", {QStringLiteral("#day,"), QStringLiteral("#2"), QStringLiteral("#x"), QStringLiteral("#y"), QStringLiteral("##")}},
        {u"#a #a", {QStringLiteral("#a"), QStringLiteral("#a")}},
        {u"#\ufe0f\u20e3 #\u4e2d", {QStringLiteral("#\u4e2d")}},
        {u"#one\r\n#two", {QStringLiteral("#one"), QStringLiteral("#two")}},
        {u"#caf\u00e9 #e\u0301 #\u0301 #\u00a0x\u3000#\u4e2d\u6587",
         {QString::fromUtf16(u"#caf\u00e9"), QString::fromUtf16(u"#e\u0301"), QString::fromUtf16(u"#\u4e2d\u6587")}},
        {u"#\r\n#\u2028#a\u0085#b", {QStringLiteral("#a"), QStringLiteral("#b")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostCaption::hashtags(QStringView(c.text)), c.tags) << show(QString::fromUtf16(c.text));
}

// For each text, the characters must lie back to back in the original buffer, end exactly where
// ICU ends them, and number as many as ICU finds.
TEST(UnicodeText, CharactersEndWhereIcuBreaksThem)
{
    for (const QString& text : countingTexts()) {
        const QList<qsizetype> expected = icuCharacterEnds(text);
        QList<qsizetype> ends;
        qsizetype at = 0;
        for (QStringView character : UnicodeText::characters(text)) {
            // Each view points into the source string at the running offset, not into a copy.
            EXPECT_EQ(character.data(), text.constData() + at) << show(text);
            at += character.size();
            ends.append(at);
        }
        EXPECT_EQ(ends, expected) << show(text);
        EXPECT_EQ(UnicodeText::characterCount(text), expected.size()) << show(text);
    }
}

TEST(PostCaption, ShorteningDependsOnlyOnTheCharactersKept)
{
    // An emoji at the end takes a text out of plain Latin: what is kept of a
    // longer text must not change with it.
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    for (const QString& text : countingTexts()) {
        const qsizetype count = UnicodeText::characterCount(text);
        for (const qsizetype limit : {0, 1, 2, 3, 5, 40, 101, 1000}) {
            // Limits the text already fits are skipped, because there the appended emoji itself
            // could be kept.
            if (limit >= count)
                continue;
            EXPECT_EQ(PostCaption::truncate(text, limit), PostCaption::truncate(text + emoji, limit)) << show(text) << " at " << limit;
            // An emoji appended as its own word must not count as a hashtag.
            EXPECT_EQ(PostCaption::hashtags(text + QLatin1Char(' ') + emoji).size(), PostCaption::hashtags(text).size()) << show(text);
        }
    }
}

TEST(PostCaption, DisplayLink)
{
    struct Case {
        const char16_t* link;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"https://www.example.com/", u"example.com"},
        {u"HTTPS://www.example.com/path", u"HTTPS://www.example.com/path"},
        {u"Http://example.com", u"Http://example.com"},
        {u"http://www.example.com/path/", u"example.com/path"},
        {u"https://example.com//", u"example.com/"},
        {u"https://http://x", u"x"},
        {u"www.example.com", u"example.com"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostCaption::displayLink(QStringView(c.link)), QString::fromUtf16(c.shown)) << show(QString::fromUtf16(c.link));
}
