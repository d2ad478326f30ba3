#pragma once

#include <QString>
#include <QUuid>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace Quillstar {

// One read-only connection to the companion's database, closed when it goes.
// The companion may write its database at any time, so every reader opens
// its own connection, reads, and lets it go; nothing is cached.
class CompanionDatabase {
public:
    // A prepared statement of the connection, finalised when it goes.
    class Statement {
    public:
        Statement() = default;
        Statement(Statement&& other) noexcept;
        Statement& operator=(Statement&& other) noexcept;
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;
        ~Statement();

        bool isValid() const { return m_statement != nullptr; }
        // Binds the text to the first parameter.
        bool bindText(const QString& text);

        enum class Step { row, done, error };
        Step step();

        int columnCount() const;
        // NULL reads as empty text.
        QString text(int column) const;
        qint64 integer(int column) const;
        // Nothing when the column is NULL.
        std::optional<double> real(int column) const;

    private:
        friend class CompanionDatabase;
        explicit Statement(sqlite3_stmt* statement) : m_statement(statement) {}
        sqlite3_stmt* m_statement = nullptr;
    };

    struct OpenResult;

    // Opens the file with the read-only flag alone. The path is made absolute
    // first, so that no file name is ever read as a URI.
    static OpenResult open(const QString& path);

    CompanionDatabase(CompanionDatabase&& other) noexcept;
    CompanionDatabase& operator=(CompanionDatabase&& other) noexcept;
    CompanionDatabase(const CompanionDatabase&) = delete;
    CompanionDatabase& operator=(const CompanionDatabase&) = delete;
    ~CompanionDatabase();

    // An invalid statement when the text does not prepare.
    Statement prepare(const QString& sql) const;
    // SQLite's message for the connection's last failure.
    QString errorMessage() const;

private:
    explicit CompanionDatabase(sqlite3* connection) : m_connection(connection) {}
    sqlite3* m_connection = nullptr;
};

struct CompanionDatabase::OpenResult {
    std::optional<CompanionDatabase> database;
    // When the open failed: SQLite's message when it returned a connection
    // to ask, else nothing.
    std::optional<QString> errorMessage;
};

namespace CompanionIdentifier {

// The product id of a companion row: 32 hexadecimal digits (a 16-byte blob
// read through hex()) are cut into the 8-4-4-4-12 groups first; any other
// text must already be a UUID.
std::optional<QUuid> fromColumn(const QString& text);

} // namespace CompanionIdentifier

} // namespace Quillstar
