#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

namespace Quillstar {

// One running copy per data folder, so two processes never rewrite the same
// files. The first copy holds a lock file in the data folder and listens on a
// local socket in the user's runtime folder; a later launch hands its request
// (bring the window forward, or quit) to that copy instead of starting.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Request { activate, quit };

    static constexpr auto lockFileName = "quillstar.lock";

    explicit SingleInstance(QString dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    enum class Claim {
        claimed,     // this process is the running copy
        taken,       // another copy holds the data folder
        unavailable, // the data folder cannot hold a lock (it cannot be created)
    };
    Claim claim();

    // Hands a request to the running copy; true once it has confirmed it.
    // Waits up to `timeoutMilliseconds` for a copy that is still starting.
    bool send(Request request, int timeoutMilliseconds = 5000) const;

    // The local socket of the copy that runs on `dataFolder`, in the user's
    // runtime folder (or the one given).
    static QString serverName(const QString& dataFolder, const QString& runtimeFolder = {});

signals:
    void activateRequested();
    void quitRequested();

private:
    void serve(QLocalSocket* socket);

    QString m_dataFolder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
};

} // namespace Quillstar
