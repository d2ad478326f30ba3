/*
 * Tests for reading an update feed and judging its releases. UpdateFeed::parse turns feed XML
 * built by ShellTests::appcast into either a list of UpdateItem or an UpdateError.
 * UpdateFeed::newest and UpdateFeed::compareVersions pick the release to offer.
 * UpdateSignature::verify checks a detached signature against raw public key bytes.
 * UpdateConfiguration::from accepts or refuses the feed address and key taken from an InfoList,
 * and UpdateController::downloadName chooses the file name a download is saved under.
 */
#include "updates/update_configuration.h"
#include "updates/update_controller.h"
#include "updates/update_feed.h"
#include "updates/update_signature.h"
#include "update_test_support.h"

#include <gtest/gtest.h>

using namespace Quillstar;
using ShellTests::FeedItem;

namespace {

// Base64 of 64 bytes. The parse test below expects to read back exactly these 64 bytes, and the
// 63-byte case is dropped, so the length is checked on the decoded bytes.
const QString signature = QString::fromLatin1(QByteArray(64, 's').toBase64());

// A well-formed entry whose version and short version are both `version` and whose download
// address embeds it, so "2.0" gives quillstar_2.0_amd64.deb. Length and os stay empty, so appcast
// writes neither attribute.
FeedItem release(const QString& version)
{
    return {version, version, QStringLiteral("https://downloads.example/quillstar_%1_amd64.deb").arg(version), signature, {}, {}};
}

} // namespace

TEST(UpdateFeed, ReadsTheReleasesOfAnAppcast)
{
    // The internal version 210 differs from the display string 2.1. This shows that version comes
    // from sparkle:version, while displayVersion and the title follow the short version string.
    FeedItem withLength = release(QStringLiteral("2.1"));
    withLength.version = QStringLiteral("210");
    withLength.length = QStringLiteral("1234");
    withLength.os = QStringLiteral("linux");
    const auto parsed = UpdateFeed::parse(ShellTests::appcast({withLength, release(QStringLiteral("2.0"))}));
    const auto* items = std::get_if<QList<UpdateItem>>(&parsed);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2);
    const UpdateItem& first = items->at(0);
    EXPECT_EQ(first.version, QStringLiteral("210"));
    EXPECT_EQ(first.displayVersion, QStringLiteral("2.1"));
    EXPECT_EQ(first.title, QStringLiteral("Quillstar 2.1"));
    EXPECT_EQ(first.downloadURL, QUrl(QStringLiteral("https://downloads.example/quillstar_2.1_amd64.deb")));
    EXPECT_EQ(first.length, 1234);
    EXPECT_EQ(first.signature, QByteArray(64, 's'));
    // The second entry has no length attribute, so its length is absent rather than zero.
    EXPECT_FALSE(items->at(1).length);
}

// Each case spoils one field of a 3.0 release that sits next to a good 2.0 one. The parse must
// still succeed and keep only 2.0, so a bad entry is dropped instead of failing the whole feed.
TEST(UpdateFeed, LeavesOutReleasesThatCouldNotBeInstalledSafely)
{
    struct Case {
        const char* name;
        std::function<void(FeedItem&)> change;
    };
    // The scheme must be lowercase https exactly. Capitals, credentials, a space, a missing
    // signature, a 63-byte or non-base64 signature, another os, no version at all, and a negative
    // or non-numeric length each drop the entry.
    const Case cases[] = {
        {"plain http download", [](FeedItem& i) { i.url = QStringLiteral("http://downloads.example/q.deb"); }},
        {"capitalised scheme", [](FeedItem& i) { i.url = QStringLiteral("HTTPS://downloads.example/q.deb"); }},
        {"credentials in the address", [](FeedItem& i) { i.url = QStringLiteral("https://user:pw@downloads.example/q.deb"); }},
        {"address with a space", [](FeedItem& i) { i.url = QStringLiteral("https://downloads.example/q 1.deb"); }},
        {"no signature", [](FeedItem& i) { i.signature.clear(); }},
        {"signature of 63 bytes", [](FeedItem& i) { i.signature = QString::fromLatin1(QByteArray(63, 's').toBase64()); }},
        {"signature not base64", [](FeedItem& i) { i.signature = QStringLiteral("not*base64"); }},
        {"another system", [](FeedItem& i) { i.os = QStringLiteral("windows"); }},
        {"no version", [](FeedItem& i) { i.version.clear(); i.shortVersion.clear(); }},
        {"negative length", [](FeedItem& i) { i.length = QStringLiteral("-5"); }},
        {"length not a number", [](FeedItem& i) { i.length = QStringLiteral("12kB"); }},
    };
    for (const Case& c : cases) {
        FeedItem item = release(QStringLiteral("3.0"));
        c.change(item);
        const auto parsed = UpdateFeed::parse(ShellTests::appcast({item, release(QStringLiteral("2.0"))}));
        const auto* items = std::get_if<QList<UpdateItem>>(&parsed);
        ASSERT_TRUE(items) << c.name;
        ASSERT_EQ(items->size(), 1) << c.name;
        EXPECT_EQ(items->at(0).version, QStringLiteral("2.0")) << c.name;
    }
}

// Feeds that carry the versions as attributes of the enclosure, rather than as child elements of
// the item, are read the same way.
TEST(UpdateFeed, ReadsVersionsFromTheEnclosureOfOlderFeeds)
{
    const QByteArray feed = R"(<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel>
        <item><title>Old style</title>
        <enclosure url="https://d.example/q.deb" sparkle:version="15" sparkle:shortVersionString="1.5" sparkle:edSignature=")"
        + signature.toLatin1() + R"("/></item></channel></rss>)";
    const auto parsed = UpdateFeed::parse(feed);
    const auto* items = std::get_if<QList<UpdateItem>>(&parsed);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 1);
    EXPECT_EQ(items->at(0).version, QStringLiteral("15"));
    EXPECT_EQ(items->at(0).displayVersion, QStringLiteral("1.5"));
}

// Empty input, JSON, HTML, an rss element with nothing inside and cut-off XML all give
// feedUnreadable. The message starts with a fixed sentence, so any detail follows it.
TEST(UpdateFeed, RefusesDocumentsThatAreNotAppcasts)
{
    const QByteArray documents[] = {
        "",
        "{\"version\": \"2.0\"}",
        "<html><body>Not found</body></html>",
        "<rss version=\"2.0\"></rss>",
        "<rss version=\"2.0\"><channel><item><title>cut off",
    };
    for (const QByteArray& document : documents) {
        const auto parsed = UpdateFeed::parse(document);
        const auto* error = std::get_if<UpdateError>(&parsed);
        ASSERT_TRUE(error) << document.constData();
        EXPECT_EQ(error->which(), UpdateError::Case::feedUnreadable);
        EXPECT_TRUE(error->message().startsWith(QStringLiteral("The update information could not be read. ")));
    }
}

// 2.10 and 2.10.0 compare equal, and newest keeps the first of them in list order. It returns
// nothing when no release is strictly above the current version, and nothing for an empty list.
TEST(UpdateFeed, OffersTheNewestReleaseAboveOurs)
{
    QList<UpdateItem> items;
    for (const char* version : {"1.9", "2.10", "2.9", "2.10.0", "1.0"})
        items.append(UpdateItem{QString::fromLatin1(version), QString::fromLatin1(version), {}, {}, {}, {}});
    const auto newest = UpdateFeed::newest(items, QStringLiteral("2.0"));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->version, QStringLiteral("2.10")); // the first of equal versions
    EXPECT_FALSE(UpdateFeed::newest(items, QStringLiteral("2.10")));
    EXPECT_FALSE(UpdateFeed::newest({}, QStringLiteral("1.0")));
}

// Each pair is checked both ways, so the order must flip sign when the arguments swap. Parts
// compare numerically (1.2 is below 1.10), missing parts count as zero and leading zeros are
// ignored. Digit runs longer than a 64-bit integer still order correctly, and a trailing letter
// part ranks above the bare version, with a before b.
TEST(UpdateFeed, ComparesDottedVersions)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"1.0", "1.0", 0},
        {"1.0", "1.0.0", 0},
        {"1.2", "1.10", -1},
        {"2", "1.99.99", 1},
        {"1.01", "1.1", 0},
        {"99999999999999999999999", "99999999999999999999998", 1},
        {"1.0b1", "1.0", 1},
        {"1.0a", "1.0b", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateFeed::compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(UpdateFeed::compareVersions(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.order) << c.b << " vs " << c.a;
    }
}

// A signature holds only under the signer's key and over the exact bytes. Each of these fails: one
// appended byte, a stranger's signature, a signature cut to 63 bytes, a key cut to 31 bytes, or 64
// zero bytes.
TEST(UpdateSignature, VerifiesOnlyTheSignerAndTheExactBytes)
{
    const ShellTests::SigningKey signer;
    const ShellTests::SigningKey stranger;
    const QByteArray package = "the release package";
    const QByteArray signatureBytes = signer.sign(package);
    EXPECT_TRUE(UpdateSignature::verify(package, signatureBytes, signer.publicKey()));
    EXPECT_FALSE(UpdateSignature::verify(package + "!", signatureBytes, signer.publicKey()));
    EXPECT_FALSE(UpdateSignature::verify(package, stranger.sign(package), signer.publicKey()));
    EXPECT_FALSE(UpdateSignature::verify(package, signatureBytes.left(63), signer.publicKey()));
    EXPECT_FALSE(UpdateSignature::verify(package, signatureBytes, signer.publicKey().left(31)));
    EXPECT_FALSE(UpdateSignature::verify(package, QByteArray(64, '\0'), signer.publicKey()));
}

// A configuration comes back only for a lowercase https feed that parses and has a host, with a
// key that decodes from standard base64 to exactly 32 bytes. The 0xfb bytes make the url-safe
// encoding differ from the standard one, so the alphabet matters.
TEST(UpdateConfiguration, NeedsAnHttpsFeedAndA32BytePublicKey)
{
    const ShellTests::SigningKey signer;
    const QString key = signer.publicKeyBase64();
    const QString feed = QStringLiteral("https://updates.example/appcast.xml");
    struct Case {
        const char* name;
        QString feed;
        QString key;
        bool usable;
    };
    const Case cases[] = {
        {"usable", feed, key, true},
        {"no feed", {}, key, false},
        {"no key", feed, {}, false},
        {"http feed", QStringLiteral("http://updates.example/appcast.xml"), key, false},
        {"HTTPS in capitals", QStringLiteral("HTTPS://updates.example/appcast.xml"), key, false},
        {"no host", QStringLiteral("https:///appcast.xml"), key, false},
        {"no scheme", QStringLiteral("updates.example/appcast.xml"), key, false},
        {"not an address", QStringLiteral("https://updates example/"), key, false},
        {"key of 31 bytes", feed, QString::fromLatin1(QByteArray(31, 'k').toBase64()), false},
        {"key of 33 bytes", feed, QString::fromLatin1(QByteArray(33, 'k').toBase64()), false},
        {"key not base64", feed, QStringLiteral("not a key at all, not a key at all, not a k"), false},
        {"key in the url-safe alphabet", feed, QString::fromLatin1(QByteArray(32, char(0xfb)).toBase64(QByteArray::Base64UrlEncoding)), false},
    };
    for (const Case& c : cases) {
        InfoList list;
        list.updateFeedURL = c.feed;
        list.updatePublicKey = c.key;
        const auto configuration = UpdateConfiguration::from(list);
        EXPECT_EQ(configuration.has_value(), c.usable) << c.name;
        // A usable configuration holds the feed as a QUrl and the key as the decoded raw bytes.
        if (configuration) {
            EXPECT_EQ(configuration->feedURL, QUrl(feed));
            EXPECT_EQ(configuration->publicKey, signer.publicKey());
        }
    }
}

// Only a plain last path segment is kept, and a query is dropped. An empty segment, an encoded
// slash, a leading dot, a space or an encoded line break all fall back to the fixed name
// "Quillstar update".
TEST(UpdateController, SavesDownloadsUnderPlainNamesOnly)
{
    struct Case {
        const char* url;
        const char* name;
    };
    const Case cases[] = {
        {"https://d.example/releases/quillstar_2.1_amd64.deb", "quillstar_2.1_amd64.deb"},
        {"https://d.example/Quillstar-2.1-x86_64.AppImage?token=1", "Quillstar-2.1-x86_64.AppImage"},
        {"https://d.example/releases/", "Quillstar update"},
        {"https://d.example/..%2F..%2F.bashrc", "Quillstar update"},
        {"https://d.example/.hidden", "Quillstar update"},
        {"https://d.example/a%20b.deb", "Quillstar update"},
        {"https://d.example/quillstar.deb%0A", "Quillstar update"},
        {"https://d.example/quillstar.deb%0D%0A", "Quillstar update"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateController::downloadName(QUrl(QString::fromLatin1(c.url))), QString::fromLatin1(c.name)) << c.url;
}
