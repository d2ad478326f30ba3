/*
 * Wraps a read-only SQLite connection and its prepared statements as move-only owners: open yields
 * a connection or SQLite's failure message, and prepare yields a Statement that the caller binds,
 * steps and reads column by column. Each handle is released in its destructor and handed over on
 * move, with the source left null so only one owner frees it. fromColumn turns the text of an id
 * column into a UUID.
 */
#include "companion_database.h"

#include "core/uuid.h"

#include <QFileInfo>
#include <sqlite3.h>
#include <utility>

namespace Quillstar {

CompanionDatabase::Statement::Statement(Statement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr))
{
}

// Finalises its own statement before taking the other's; finalising a null statement does nothing
// in SQLite, so an empty Statement can be assigned over.
CompanionDatabase::Statement& CompanionDatabase::Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

CompanionDatabase::Statement::~Statement()
{
    sqlite3_finalize(m_statement);
}

bool CompanionDatabase::Statement::bindText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because the UTF-8 buffer is a
    // local freed on return.
    return sqlite3_bind_text(m_statement, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

CompanionDatabase::Statement::Step CompanionDatabase::Statement::step()
{
    // Any result besides a row or the end, busy or misuse included, is reported as an error.
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW: return Step::row;
    case SQLITE_DONE: return Step::done;
    default: return Step::error;
    }
}

int CompanionDatabase::Statement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

QString CompanionDatabase::Statement::text(int column) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (!bytes)
        return QString();
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

qint64 CompanionDatabase::Statement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::optional<double> CompanionDatabase::Statement::real(int column) const
{
    // The type is checked first because sqlite3_column_double reads NULL as 0.0, which could not
    // be told apart from a stored zero.
    if (sqlite3_column_type(m_statement, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(m_statement, column);
}

CompanionDatabase::OpenResult CompanionDatabase::open(const QString& path)
{
    sqlite3* connection = nullptr;
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    const int code = sqlite3_open_v2(file.constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
    if (code == SQLITE_OK && connection)
        return {CompanionDatabase(connection), std::nullopt};
    // A null handle means SQLite could not allocate a connection, so there is nothing to ask for a
    // message; otherwise the failed handle must still be closed after its message is copied.
    if (!connection)
        return {std::nullopt, std::nullopt};
    QString message = QString::fromUtf8(sqlite3_errmsg(connection));
    sqlite3_close(connection);
    return {std::nullopt, std::move(message)};
}

CompanionDatabase::CompanionDatabase(CompanionDatabase&& other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr))
{
}

CompanionDatabase& CompanionDatabase::operator=(CompanionDatabase&& other) noexcept
{
    if (this != &other) {
        sqlite3_close(m_connection);
        m_connection = std::exchange(other.m_connection, nullptr);
    }
    return *this;
}

CompanionDatabase::~CompanionDatabase()
{
    // Statements are finalised by their own owners, always before the
    // connection they came from goes out of scope.
    sqlite3_close(m_connection);
}

CompanionDatabase::Statement CompanionDatabase::prepare(const QString& sql) const
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_connection, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return Statement();
    }
    return Statement(statement);
}

QString CompanionDatabase::errorMessage() const
{
    return QString::fromUtf8(sqlite3_errmsg(m_connection));
}

namespace CompanionIdentifier {

// A 32-character value is cut at 8, 12, 16 and 20, giving groups of 8, 4, 4, 4 and 12 joined by
// dashes; any other length goes to the parser unchanged.
std::optional<QUuid> fromColumn(const QString& text)
{
    if (text.size() != 32)
        return QSCore::parseUuid(text);
    const QString dashed = text.left(8) + u'-' + text.mid(8, 4) + u'-' + text.mid(12, 4) + u'-' + text.mid(16, 4)
                           + u'-' + text.mid(20);
    return QSCore::parseUuid(dashed);
}

} // namespace CompanionIdentifier

} // namespace Quillstar
