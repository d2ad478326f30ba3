#pragma once

#include "updates/update_controller.h"
#include "updates/update_fetch.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <utility>
#include <vector>

namespace ShellTests {

// An Ed25519 key pair made for one test, as a release signer holds it.
class SigningKey {
public:
    SigningKey();
    ~SigningKey();
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    QByteArray publicKey() const; // 32 raw bytes
    QString publicKeyBase64() const { return QString::fromLatin1(publicKey().toBase64()); }
    QByteArray sign(const QByteArray& data) const; // 64 raw bytes

private:
    void* m_key;
};

// One <item> of an appcast, written as a release tool writes it.
struct FeedItem {
    QString version;
    QString shortVersion;
    QString url;
    QString signature; // base64
    QString length;    // empty: no length attribute
    QString os;        // empty: no os attribute
};

QByteArray appcast(const QList<FeedItem>& items);

// A fetch that answers from a table instead of the network. With `hold`
// set, answers wait until `release()`.
class FakeFetch {
public:
    QHash<QUrl, Quillstar::FetchReply> replies;
    QList<QUrl> requested;
    bool hold = false;

    Quillstar::UpdateFetch function();
    void release();

private:
    std::vector<std::pair<QUrl, std::function<void(Quillstar::FetchReply)>>> m_pending;
};

// Records what the updater shows, one line per call, and answers for the user.
class RecordingInterface : public Quillstar::UpdateController::UserInterface {
public:
    explicit RecordingInterface(QStringList& log) : m_log(log) {}
    void showChecking() override { m_log.append(QStringLiteral("checking")); }
    void showUpToDate(const QString& version) override { m_log.append(QStringLiteral("up to date ") + version); }
    void showUpdate(const Quillstar::UpdateItem& item, const QString& current) override
    {
        m_log.append(QStringLiteral("update %1 over %2").arg(item.displayVersion, current));
    }
    void showDownloading(const Quillstar::UpdateItem& item) override { m_log.append(QStringLiteral("downloading ") + item.displayVersion); }
    void showDownloaded(const QString& file) override { m_log.append(QStringLiteral("downloaded ") + file); }
    void showError(const Quillstar::UpdateError& error) override { m_log.append(QStringLiteral("error ") + error.message()); }

private:
    QStringList& m_log;
};

} // namespace ShellTests
