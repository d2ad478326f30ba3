/*
 * Helpers for the update tests. SigningKey holds a fresh OpenSSL Ed25519 key that gives its raw
 * public bytes and signs data. appcast writes feed XML from FeedItem values. FakeFetch stands in
 * for a network fetch: it answers from a table of replies and, while hold is set, queues the
 * callbacks until release.
 */
#include "update_test_support.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace ShellTests {

// Throws when OpenSSL cannot create the context or generate the key.
SigningKey::SigningKey()
{
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (!context || EVP_PKEY_keygen_init(context) != 1 || EVP_PKEY_keygen(context, &key) != 1)
        throw std::runtime_error("no Ed25519 key");
    EVP_PKEY_CTX_free(context);
    m_key = key;
}

SigningKey::~SigningKey()
{
    EVP_PKEY_free(static_cast<EVP_PKEY*>(m_key));
}

// Ed25519 public keys are 32 bytes. The buffer is then shrunk to whatever size OpenSSL reports.
QByteArray SigningKey::publicKey() const
{
    QByteArray bytes(32, '\0');
    size_t size = size_t(bytes.size());
    EVP_PKEY_get_raw_public_key(static_cast<EVP_PKEY*>(m_key), reinterpret_cast<unsigned char*>(bytes.data()), &size);
    bytes.resize(qsizetype(size));
    return bytes;
}

// Ed25519 signs the message itself, so no digest is given to the init call. The signature is 64
// bytes, and the buffer is resized to the reported size.
QByteArray SigningKey::sign(const QByteArray& data) const
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    QByteArray signature(64, '\0');
    size_t size = size_t(signature.size());
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(m_key));
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size,
        reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
    EVP_MD_CTX_free(context);
    signature.resize(qsizetype(size));
    return signature;
}

// Optional elements and attributes are written only for non-empty fields, so clearing a field
// removes it from the feed. Values are inserted without XML escaping.
QByteArray appcast(const QList<FeedItem>& items)
{
    QByteArray xml = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle" xmlns:dc="http://purl.org/dc/elements/1.1/">
  <channel>
    <title>Quillstar</title>
    <link>https://updates.example/appcast.xml</link>
)";
    for (const FeedItem& item : items) {
        xml += "    <item>\n      <title>Quillstar " + item.shortVersion.toUtf8() + "</title>\n";
        xml += "      <pubDate>Mon, 03 Mar 2025 10:00:00 +0000</pubDate>\n";
        if (!item.version.isEmpty())
            xml += "      <sparkle:version>" + item.version.toUtf8() + "</sparkle:version>\n";
        if (!item.shortVersion.isEmpty())
            xml += "      <sparkle:shortVersionString>" + item.shortVersion.toUtf8() + "</sparkle:shortVersionString>\n";
        xml += "      <enclosure url=\"" + item.url.toUtf8() + "\" type=\"application/octet-stream\"";
        if (!item.length.isEmpty())
            xml += " length=\"" + item.length.toUtf8() + "\"";
        if (!item.os.isEmpty())
            xml += " sparkle:os=\"" + item.os.toUtf8() + "\"";
        xml += " sparkle:edSignature=\"" + item.signature.toUtf8() + "\"/>\n    </item>\n";
    }
    xml += "  </channel>\n</rss>\n";
    return xml;
}

Quillstar::UpdateFetch FakeFetch::function()
{
    return [this](const QUrl& url, qint64 maxBytes, std::function<void(Quillstar::FetchReply)> done) {
        requested.append(url);
        // Unknown addresses answer "Not found." A body longer than maxBytes is replaced by "Too
        // large.", which mirrors the size limit.
        Quillstar::FetchReply reply = replies.value(url, {std::nullopt, QStringLiteral("Not found.")});
        if (reply.body && reply.body->size() > maxBytes)
            reply = {std::nullopt, QStringLiteral("Too large.")};
        if (hold) {
            // A held call stores a callback that ignores its argument and replays the reply
            // computed at request time.
            m_pending.emplace_back(url, [done = std::move(done), reply](Quillstar::FetchReply) { done(reply); });
            return;
        }
        done(reply);
    };
}

void FakeFetch::release()
{
    // The queue is swapped out first, so a callback that starts a new held fetch adds to a fresh
    // list instead of the one being walked.
    auto pending = std::exchange(m_pending, {});
    for (auto& [url, done] : pending)
        done({});
}

} // namespace ShellTests
