/*
 * Tests how a competitor is matched against another name and address, how its address is read as a
 * web link, and its JSON form. isSame is true when either the hosts or the normalised names match.
 * webURL gives parsed parts only for an http or https address with a host.
 */
#include "domain/competitor.h"
#include "core/uuid.h"
#include "tests/support/record_json.h"

#include <gtest/gtest.h>

using namespace QSCore;

namespace {

Competitor competitor(const char* name, const char* url)
{
    // Builds a competitor with fresh ids, the direct kind, the suggested status and rank 0,
    // leaving the other fields empty; between cases only the name and address change.
    return {newUuid(), newUuid(), QString::fromUtf8(name), QString::fromUtf8(url), CompetitorKind::direct,
            {},        {},        {},                      {},                     {},
            CompetitorStatus::suggested, 0, Date{}};
}

} // namespace

TEST(Competitor, IsSame)
{
    struct Case {
        const char* name;
        const char* url;
        const char* otherName;
        const char* otherURL;
        bool same;
    };
    // Hosts are compared without scheme, case or a leading www, and an ftp address still yields a
    // host. Names are compared with case, spaces and punctuation ignored but accents kept, so Café
    // differs from cafe yet matches CAFÉ. A name of punctuation alone, an empty name, and an
    // address without a scheme give no match here.
    const Case cases[] = {
        {"Alpha", "https://www.Notes.app/pricing", "Beta", "http://notes.APP/", true},
        {"Alpha", "ftp://notes.app", "Beta", "https://www.notes.app", true},
        {"Bear Notes!", "", "bear-notes", "", true},
        {"Bear Notes", "https://bear.app", "BEAR   notes", "https://other.app", true},
        {"Café Übersicht", "", "cafe ubersicht", "", false},
        {"Café Übersicht", "", "CAFÉ-ÜBERSICHT", "", true},
        {"日记 App", "", "日记app", "", true},
        {"---", "https://dash.app", "---", "https://other.app", false},
        {"---", "https://dash.app", "x", "https://www.dash.app/x", true},
        {"Alpha", "notes.app", "Beta", "notes.app", false}, // no scheme: no host
        {"", "", "", "", false},
        {"Alpha", "https://notes.app", "Alphas", "https://other.app", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(competitor(c.name, c.url).isSame(QString::fromUtf8(c.otherName), QString::fromUtf8(c.otherURL)),
                  c.same)
            << c.name << " / " << c.otherName;
}

TEST(Competitor, WebURL)
{
    struct Case {
        const char* url;
        bool usable;
    };
    // Unlike usableURL, webURL accepts an address carrying a user and password. When it gives
    // parts, their text equals the stored address, capital scheme included.
    const Case cases[] = {
        {"https://notes.app/x", true}, {"HTTP://notes.app", true},     {"ftp://notes.app", false},
        {"", false},                   {"notes.app", false},           {"https:///path", false},
        {"not a link", false},         {"https://user:pw@notes.app", true},
    };
    for (const Case& c : cases) {
        const Competitor item = competitor("A", c.url);
        EXPECT_EQ(item.webURL().has_value(), c.usable) << c.url;
        if (c.usable) {
            EXPECT_EQ(item.webURL()->text(), item.url);
        }
    }
}

TEST(Competitor, JsonForm)
{
    Competitor c = competitor("Bear", "https://bear.app");
    c.kind = CompetitorKind::alternative;
    c.status = CompetitorStatus::dismissed;
    c.rank = -2;
    const QJsonObject object = jsonObject(c);
    // Thirteen keys are written, an empty sources list among them. sources is required, status and
    // kind must be exact known names, and rank may be negative.
    EXPECT_EQ(object.size(), 13);
    EXPECT_EQ(object.value("sources"), QJsonValue(QJsonArray()));
    EXPECT_EQ(fromObject<Competitor>(object), c);
    c.sources = {{QStringLiteral("Site"), QStringLiteral("https://bear.app"), true}};
    c.strengths = {QStringLiteral("Fast")};
    EXPECT_EQ(Json::decode<Competitor>(Json::encode(c)), c);
    EXPECT_THROW(fromObject<Competitor>(without(object, "sources")), Json::DecodeError);
    EXPECT_THROW(fromObject<Competitor>(with(object, "status", "Suggested")), Json::DecodeError);
    EXPECT_THROW(fromObject<Competitor>(with(object, "kind", "indirect")), Json::DecodeError);
    EXPECT_EQ(displayName(CompetitorKind::direct), QStringLiteral("Direct competitor"));
    EXPECT_EQ(allCases<CompetitorKind>.back(), CompetitorKind::alternative);
}
