#include "desktop_entry.h"

#include "companion/companion_files.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace Quillstar {

namespace {

// Desktop entries are a few kilobytes; anything larger is not one.
constexpr qint64 maxEntryBytes = 256 * 1024;

const QString mainGroup = QStringLiteral("[Desktop Entry]");

// The general escapes of string values: \s \n \t \r \\.
QString unescapeValue(QStringView value)
{
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            result += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': result += u' '; break;
        case 'n': result += u'\n'; break;
        case 't': result += u'\t'; break;
        case 'r': result += u'\r'; break;
        case '\\': result += u'\\'; break;
        default:
            // Not a general escape: keep it for the Exec quoting rules.
            result += u'\\';
            result += next;
        }
    }
    return result;
}

// The unlocalised keys of the main group.
QHash<QString, QString> mainGroupKeys(const QString& text)
{
    QHash<QString, QString> keys;
    bool inMain = false;
    const auto lines = QStringView(text).split(u'\n');
    for (QStringView line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Only the first group may be the main one, and it appears once.
            if (inMain || !keys.isEmpty())
                break;
            inMain = line == mainGroup;
            if (!inMain)
                break;
            continue;
        }
        if (!inMain)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toString();
        if (!keys.contains(key))
            keys.insert(key, unescapeValue(line.mid(equals + 1).trimmed()));
    }
    return keys;
}

std::optional<QString> resolveProgram(const QString& program)
{
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        if (info.isAbsolute() && info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
        return std::nullopt;
    }
    const QString found = QStandardPaths::findExecutable(program);
    return found.isEmpty() ? std::nullopt : std::optional(found);
}

} // namespace

std::optional<QStringList> DesktopEntry::splitExec(const QString& exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\') {
                if (i + 1 == exec.size())
                    return std::nullopt;
                current += exec[++i];
            } else {
                current += c;
            }
            continue;
        }
        if (c == u' ' || c == u'\t') {
            if (inArgument)
                arguments.append(std::exchange(current, QString()));
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == u'"') {
            quoted = true;
        } else if (c == u'%') {
            // A field code: "%%" is a percent sign; every other code names
            // files, addresses or the entry itself, none of which we pass.
            if (i + 1 == exec.size())
                return std::nullopt;
            if (exec[++i] == u'%')
                current += u'%';
            else if (current.isEmpty() && (i + 1 == exec.size() || exec[i + 1] == u' ' || exec[i + 1] == u'\t'))
                inArgument = false; // the code stood alone: no argument at all
        } else {
            current += c;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments.append(current);
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return std::nullopt;
    return arguments;
}

std::optional<DesktopEntry> DesktopEntry::read(const QString& file)
{
    const auto bytes = CompanionFiles::readRegularFile(file, maxEntryBytes);
    if (!bytes)
        return std::nullopt;
    const QHash<QString, QString> keys = mainGroupKeys(QString::fromUtf8(*bytes));
    if (keys.value(QStringLiteral("Type")) != u"Application" || keys.value(QStringLiteral("Hidden")) == u"true")
        return std::nullopt;
    const QString tryExec = keys.value(QStringLiteral("TryExec"));
    if (!tryExec.isEmpty() && !resolveProgram(tryExec))
        return std::nullopt;
    auto command = splitExec(keys.value(QStringLiteral("Exec")));
    if (!command)
        return std::nullopt;
    return DesktopEntry{file, std::move(*command)};
}

std::optional<DesktopEntry> DesktopEntry::find(const QString& desktopID)
{
    // The data folders in order of precedence: the user's own first.
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& folder : folders) {
        const QString file = QDir(folder).filePath(QStringLiteral("applications/") + desktopID);
        if (!QFileInfo::exists(file))
            continue;
        // The first entry found decides, also when it hides the application.
        return read(file);
    }
    return std::nullopt;
}

bool DesktopEntry::launch() const
{
    const auto program = resolveProgram(command.first());
    if (!program)
        return false;
    return QProcess::startDetached(*program, command.mid(1));
}

} // namespace Quillstar
