/*
 * Checks the campaign link builder, which adds utm_source, utm_medium and utm_campaign tags to an
 * http or https address, and the order in which it rejects bad input. The local make wrapper turns
 * a thrown CampaignLinkError into a value. A built link and an error can then be compared through
 * one variant.
 */
#include "data/campaign_link.h"

#include <gtest/gtest.h>

#include <variant>

using namespace Quillstar;

namespace {

// CampaignLink::make reports failure by throwing the error enum, caught here by value, so the
// caller gets either the link or the error.
std::variant<QString, CampaignLinkError> make(const QString& destination, const QString& source, const QString& medium,
                                              const QString& campaign)
{
    try {
        return CampaignLink::make(destination, source, medium, campaign);
    } catch (CampaignLinkError error) {
        return error;
    }
}

} // namespace

TEST(CampaignLink, AppendsTagsInOrder)
{
    struct Case {
        QString destination, source, medium, campaign;
        QString expected;
    };
    // Values are trimmed, and a blank medium is left out. Tags go after any existing query and
    // before the fragment, and a lone trailing ? is reused. Spaces become %20 and &, +, =, ?, #
    // and % are escaped, while / and : and the marks in the last case stay as written. Non-ASCII
    // text is percent-encoded as UTF-8, as café shows.
    const Case cases[] = {
        {"https://example.com/app", "reddit", "social", "launch", "https://example.com/app?utm_source=reddit&utm_medium=social&utm_campaign=launch"},
        {"https://example.com", "reddit", "  ", "launch", "https://example.com?utm_source=reddit&utm_campaign=launch"},
        {"https://example.com/?ref=1&b=%20", "x", "", "y", "https://example.com/?ref=1&b=%20&utm_source=x&utm_campaign=y"},
        {"https://example.com/?", "x", "", "y", "https://example.com/?utm_source=x&utm_campaign=y"},
        {"https://example.com/p#top", "x", "m", "y", "https://example.com/p?utm_source=x&utm_medium=m&utm_campaign=y#top"},
        {"https://example.com:8443/p", "  news  ", "", "spring sale & more", "https://example.com:8443/p?utm_source=news&utm_campaign=spring%20sale%20%26%20more"},
        {"https://example.com", "a+b=c", "", "x/y:z?#%", "https://example.com?utm_source=a%2Bb%3Dc&utm_campaign=x/y:z%3F%23%25"},
        {"https://example.com", "caf\u00e9", "", "!$'()*,-.;@_~", "https://example.com?utm_source=caf%C3%A9&utm_campaign=!$'()*,-.;@_~"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(make(c.destination, c.source, c.medium, c.campaign), (std::variant<QString, CampaignLinkError>(c.expected)))
            << c.expected.toStdString();
}

TEST(CampaignLink, ChecksRunInOrderWithTheirSentences)
{
    struct Case {
        QString destination, source, campaign;
        CampaignLinkError error;
    };
    // The address is checked first, so example.com with empty values still gives invalidURL; a
    // leading space, ftp or a user name also fail there. Missing values come before existing tags,
    // so a tagged address without a source reports missingValues. Tag names match ignoring case
    // and after percent-decoding, as %5F for the underscore shows.
    const Case cases[] = {
        {" https://example.com", "x", "y", CampaignLinkError::invalidURL},
        {"ftp://example.com", "x", "y", CampaignLinkError::invalidURL},
        {"example.com", "x", "y", CampaignLinkError::invalidURL},
        {"https://user@example.com", "x", "y", CampaignLinkError::invalidURL},
        {"example.com", "", "", CampaignLinkError::invalidURL},
        {"https://example.com", "   ", "y", CampaignLinkError::missingValues},
        {"https://example.com", "x", "  ", CampaignLinkError::missingValues},
        {"https://example.com?utm_source=old", "", "y", CampaignLinkError::missingValues},
        {"https://example.com?UTM_SOURCE=old", "x", "y", CampaignLinkError::existingTags},
        {"https://example.com?a=1&utm_medium=z", "x", "y", CampaignLinkError::existingTags},
        {"https://example.com?utm%5Fcampaign=z", "x", "y", CampaignLinkError::existingTags},
    };
    for (const Case& c : cases)
        EXPECT_EQ(make(c.destination, c.source, "", c.campaign), (std::variant<QString, CampaignLinkError>(c.error)))
            << c.destination.toStdString();

    // Each error maps to one fixed sentence from description, compared exactly.
    EXPECT_EQ(description(CampaignLinkError::invalidURL), QStringLiteral("Enter an http or https address without credentials."));
    EXPECT_EQ(description(CampaignLinkError::missingValues), QStringLiteral("Enter a source and campaign."));
    EXPECT_EQ(description(CampaignLinkError::existingTags),
              QStringLiteral("The address already has campaign tags. Remove them before creating a new link."));
}
