/*
 * Lets ChildMode objects register named entries during static initialisation, then sends a
 * `--child <name>` command line to the matching entry with the remaining arguments.
 */
#include "child_mode.h"

#include <QCoreApplication>
#include <QMap>
#include <optional>

namespace TestSupport {

namespace {

// A function-local static, so registrations from other files' static objects never reach an
// unconstructed map.
QMap<QString, ChildEntry>& entries()
{
    static QMap<QString, ChildEntry> map;
    return map;
}

QString& program()
{
    static QString path;
    return path;
}

} // namespace

ChildMode::ChildMode(const char* name, ChildEntry entry)
{
    entries().insert(QString::fromLatin1(name), std::move(entry));
}

std::optional<int> runChildMode(int argc, char* argv[])
{
    // Stored before the mode check, so programPath has a fallback in normal test runs too.
    program() = QString::fromLocal8Bit(argv[0]);
    if (argc < 3 || qstrcmp(argv[1], "--child") != 0)
        return std::nullopt;
    const auto it = entries().constFind(QString::fromLocal8Bit(argv[2]));
    // An unknown child name exits with 2.
    if (it == entries().constEnd())
        return 2;
    QStringList arguments;
    for (int i = 3; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return (*it)(arguments);
}

QString programPath()
{
    // Falls back to the stored argv[0] when applicationFilePath is empty.
    return QCoreApplication::applicationFilePath().isEmpty() ? program() : QCoreApplication::applicationFilePath();
}

} // namespace TestSupport
