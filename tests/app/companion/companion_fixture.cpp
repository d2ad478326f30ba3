#include "companion_fixture.h"

#include "core/uuid.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <sqlite3.h>

ScopedEnvironment::ScopedEnvironment(const char* name, const std::optional<QString>& value) : m_name(name)
{
    if (qEnvironmentVariableIsSet(name))
        m_saved = qgetenv(name);
    if (value)
        qputenv(name, value->toLocal8Bit());
    else
        qunsetenv(name);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_saved)
        qputenv(m_name.constData(), *m_saved);
    else
        qunsetenv(m_name.constData());
}

CompanionFolder::CompanionFolder(bool createDatabase)
    : m_override("QSX_TESSARYN_DIR", m_dir.path())
{
    if (createDatabase)
        this->createDatabase();
}

QString CompanionFolder::path(const QString& name) const
{
    return name.isEmpty() ? m_dir.path() : QDir(m_dir.path()).filePath(name);
}

void CompanionFolder::createDatabase()
{
    exec(QStringLiteral(
        "CREATE TABLE product (id, name TEXT, isSample INTEGER NOT NULL DEFAULT 0, summary TEXT);"
        "CREATE TABLE surface (productID, kind TEXT, identifier TEXT);"
        "CREATE TABLE productGoal (productID, purpose TEXT, targetUsers TEXT, successLooksLike TEXT,"
        "  longTermDirection TEXT, constraints TEXT, confirmedAt REAL, version INTEGER);"
        "CREATE TABLE productProfile (productID, positioning TEXT, features TEXT, keyJourneys TEXT, source TEXT,"
        "  version INTEGER);"
        "CREATE TABLE recommendation (externalID TEXT, status TEXT, briefLineageID BLOB);"
        "CREATE TABLE briefHandoff (lineageID BLOB, startedAt REAL, isDone INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE aiConnection (id TEXT, provider TEXT, mode TEXT, isEnabled INTEGER, model TEXT,"
        "  executablePath TEXT, monthlyBudgetUSD REAL, inputPricePerMTok REAL, outputPricePerMTok REAL);"));
}

void CompanionFolder::exec(const QString& sql) const
{
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open_v2(database().toUtf8().constData(), &connection,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    char* message = nullptr;
    const int code = sqlite3_exec(connection, sql.toUtf8().constData(), nullptr, nullptr, &message);
    const std::string reason = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(connection);
    ASSERT_EQ(code, SQLITE_OK) << reason << " in " << sql.toStdString();
}

void CompanionFolder::addProduct(const QUuid& id, const QString& name, int isSample, const QString& summaryLiteral) const
{
    exec(QStringLiteral("INSERT INTO product VALUES (%1, '%2', %3, %4)")
             .arg(blobLiteral(id), name, QString::number(isSample), summaryLiteral));
}

void CompanionFolder::addRecommendation(const QString& externalID, const QString& status,
                                        const QString& lineageLiteral) const
{
    exec(QStringLiteral("INSERT INTO recommendation VALUES ('%1', '%2', %3)").arg(externalID, status, lineageLiteral));
}

void CompanionFolder::addBriefHandoff(const QString& lineage, bool started, bool done) const
{
    exec(QStringLiteral("INSERT INTO briefHandoff VALUES (%1, %2, %3)")
             .arg(lineage, started ? QStringLiteral("800000000.0") : QStringLiteral("NULL"), done ? "1" : "0"));
}

void CompanionFolder::write(const QString& name, const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(path(name)).absolutePath());
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray CompanionFolder::read(const QString& name) const
{
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void CompanionFolder::writeIcon(const QUuid& productID, const QByteArray& bytes) const
{
    write(QStringLiteral("Screens/") + QSCore::uuidText(productID) + QStringLiteral("/icon"), bytes);
}

QString blobLiteral(const QUuid& id)
{
    return QStringLiteral("X'") + QString::fromLatin1(id.toRfc4122().toHex()) + u'\'';
}

QByteArray pngPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(200, 80, 20));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
