#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>
#include <optional>

// Sets an environment variable (or removes it) for the life of the value.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<QString>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    QByteArray m_name;
    std::optional<QByteArray> m_saved;
};

// A companion folder as the companion leaves it: a real SQLite database with
// the tables and columns this application relies on, the pictures under
// `Screens` and the `Inbox`. The folder override points at it while it lives.
class CompanionFolder {
public:
    // With `createDatabase` false the folder starts without tessaryn.sqlite.
    explicit CompanionFolder(bool createDatabase = true);

    QString path(const QString& name = {}) const;
    QString database() const { return path(QStringLiteral("tessaryn.sqlite")); }
    QString inbox() const { return path(QStringLiteral("Inbox")); }

    // Creates the database with every table of the companion.
    void createDatabase();
    // Runs statements on a writable connection of the test's own; fails the test on an error.
    void exec(const QString& sql) const;

    // A product whose id is stored as a 16-byte blob, as the companion stores it.
    void addProduct(const QUuid& id, const QString& name, int isSample = 0, const QString& summaryLiteral = "NULL") const;
    void addRecommendation(const QString& externalID, const QString& status,
                           const QString& lineageLiteral = "NULL") const;
    void addBriefHandoff(const QString& lineage, bool started, bool done) const;

    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    void writeIcon(const QUuid& productID, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
    ScopedEnvironment m_override;
};

// The id as the blob literal X'…' of SQL.
QString blobLiteral(const QUuid& id);
// A small real picture, as PNG bytes.
QByteArray pngPicture(int width = 40, int height = 30);
