/*
 * Implements the scripted fake program and the helpers that the provider and runner tests share.
 * Each behave() call rewrites a shell script under a temporary root. When run, the script clears
 * the previous run's markers, adds a line to a run count, and saves its arguments, environment,
 * working folder and standard input under record/. When its working folder is a run folder it also
 * saves a copy of that folder, and then it runs the test's commands. The accessors read those
 * record files back, so they describe the latest run only, except runs(), which counts every run.
 */
#include "tests/agents_cli/fake_tool.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>

#include <csignal>

namespace TestSupport {

namespace {

void writeFile(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions = {})
{
    // Creates missing parent folders first, since the script lives under bin/.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // qFatal stops the whole test binary when the bytes can't be written in full.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    // Permissions change only when given; data files keep the default mode.
    if (permissions)
        file.setPermissions(permissions);
}

// Owner-only read, write and execute, enough for the test process that owns the script to run it.
constexpr auto executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

} // namespace

FakeTool::FakeTool(const QString& name) : m_name(name)
{
    // record and home exist from the start. answer({}) gives a script that prints nothing and
    // exits with 0 until a test sets another.
    QDir(m_root.path()).mkpath(QStringLiteral("home"));
    QDir(m_root.path()).mkpath(QStringLiteral("record"));
    answer({});
}

FakeTool::~FakeTool()
{
    // SIGKILL, because a stubborn helper ignores SIGTERM and would otherwise outlive the test.
    if (const auto pid = helper(); pid && isRunning(*pid))
        ::kill(*pid, SIGKILL);
}

QString FakeTool::path() const
{
    return m_root.filePath(QStringLiteral("bin/") + m_name);
}

QString FakeTool::home() const
{
    return m_root.filePath(QStringLiteral("home"));
}

QString FakeTool::folder() const
{
    return m_root.path();
}

void FakeTool::behave(const QByteArray& commands, bool readInput)
{
    // The record path is pasted between single quotes in the script, so it must not itself hold a
    // single quote.
    const QByteArray rec = m_root.filePath(QStringLiteral("record")).toUtf8();
    // Removing started, folder and helper keeps markers of a previous run from being read as this
    // run's. Arguments are each ended by a NUL, so empty ones and ones with line breaks survive.
    // The environment comes from /proc, and the working folder is copied only when its path holds
    // the run prefix.
    QByteArray script = "#!/bin/sh\n"
                        "REC='"
        + rec
        + "'\n"
          "/bin/rm -rf \"$REC/started\" \"$REC/folder\" \"$REC/helper\"\n"
          "echo run >> \"$REC/runs\"\n"
          "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$REC/arguments\"\n"
          "/bin/cat /proc/$$/environ > \"$REC/environment\"\n"
          "pwd > \"$REC/cwd\"\n"
          "case \"$PWD\" in */Tessaryn-run-*) /bin/mkdir \"$REC/folder\" && /bin/cp -R ./. \"$REC/folder/\" ;; esac\n";
    // The cat waits for end of input, so hasStarted() turns true only once standard input has been
    // fully read.
    if (readInput)
        script += "/bin/cat > \"$REC/input\"\n";
    script += ": > \"$REC/started\"\n";
    script += commands;
    script += '\n';
    writeFile(path(), script, executable);
}

void FakeTool::answer(const QByteArray& output, const QByteArray& error, int exitCode)
{
    const QString out = m_root.filePath(QStringLiteral("answer.out"));
    const QString err = m_root.filePath(QStringLiteral("answer.err"));
    writeFile(out, output);
    writeFile(err, error);
    // Output and error come from files, so any bytes, NULs included, reach the program unchanged
    // and need no shell quoting.
    behave("/bin/cat '" + out.toUtf8() + "'\n/bin/cat '" + err.toUtf8() + "' >&2\nexit " + QByteArray::number(exitCode));
}

QByteArray FakeTool::printing(const QByteArray& bytes)
{
    // Each call uses a new numbered file, so commands built from several printing() calls don't
    // overwrite each other.
    const QString file = m_root.filePath(QStringLiteral("print-%1").arg(++m_printed));
    writeFile(file, bytes);
    return "/bin/cat '" + file.toUtf8() + "'\n";
}

QString FakeTool::installInHome(const QString& relativePath) const
{
    const QString target = QDir(home()).filePath(relativePath);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // An earlier file is removed first, since QFile::link fails when the target exists. The link
    // points at the same script, so later behave() calls change what it runs too.
    QFile::remove(target);
    if (!QFile::link(path(), target))
        qFatal("cannot link %s", qPrintable(target));
    return target;
}

QByteArray FakeTool::record(const QString& name) const
{
    QFile file(m_root.filePath(QStringLiteral("record/") + name));
    // A missing record reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int FakeTool::runs() const
{
    return int(record(QStringLiteral("runs")).count('\n'));
}

QStringList FakeTool::arguments() const
{
    QStringList result;
    const QByteArray bytes = record(QStringLiteral("arguments"));
    qsizetype start = 0;
    // Splits at each NUL; for example "a\0\0b\0" gives "a", "" and "b". Bytes after the last NUL
    // are dropped.
    for (qsizetype end = bytes.indexOf('\0'); end >= 0; end = bytes.indexOf('\0', start)) {
        result.append(QString::fromUtf8(bytes.mid(start, end - start)));
        start = end + 1;
    }
    return result;
}

QByteArray FakeTool::input() const
{
    return record(QStringLiteral("input"));
}

QMap<QString, QString> FakeTool::environment() const
{
    QMap<QString, QString> result;
    for (const QByteArray& entry : record(QStringLiteral("environment")).split('\0')) {
        // Entries without '=', or starting with it, are skipped; the value keeps any later '='.
        const qsizetype equals = entry.indexOf('=');
        if (equals > 0)
            result.insert(QString::fromUtf8(entry.left(equals)), QString::fromUtf8(entry.mid(equals + 1)));
    }
    return result;
}

QString FakeTool::workingDirectory() const
{
    // trimmed() drops the newline that pwd prints.
    return QString::fromUtf8(record(QStringLiteral("cwd"))).trimmed();
}

QMap<QString, QByteArray> FakeTool::runFolderFiles() const
{
    QMap<QString, QByteArray> result;
    const QString base = m_root.filePath(QStringLiteral("record/folder"));
    // Walks subfolders too; keys are paths relative to the copy, such as screen-1.png.
    QDirIterator files(base, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        result.insert(QDir(base).relativeFilePath(file), f.readAll());
    }
    return result;
}

bool FakeTool::hasStarted() const
{
    return QFile::exists(m_root.filePath(QStringLiteral("record/started")));
}

std::optional<pid_t> FakeTool::helper() const
{
    bool ok = false;
    // Anything but a positive number, a missing record included, means no helper.
    const int pid = record(QStringLiteral("helper")).trimmed().toInt(&ok);
    return ok && pid > 0 ? std::optional<pid_t>(pid) : std::nullopt;
}

QByteArray FakeTool::stubbornHelper()
{
    // The helper ignores SIGTERM and inherits the script's standard output, so that pipe stays
    // open after the script exits; $! is its id.
    return "(trap '' TERM; exec /bin/sleep 1000) &\necho $! > \"$REC/helper\"\n";
}

QSAgentsCLI::CLIProviderOptions providerOptions(const FakeTool& tool, const QString& runParent)
{
    // Time-outs are in seconds, long enough for any script, while grace and drain stay short so
    // that stubborn children end quickly.
    return {
        .home = tool.home(),
        .jobTimeout = 60,
        .queryTimeout = 60,
        .runParent = runParent,
        .limits = {.graceSeconds = 0.2, .drainSeconds = 0.2},
    };
}

bool isRunning(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The state letter sits two characters after the last ')', so searching from the end copes
    // with a command name holding parentheses. Z is a zombie and X is dead; both count as ended.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return false;
    const char state = line.at(close + 2);
    return state != 'Z' && state != 'X';
}

bool waitUntil(const std::function<bool()>& done)
{
    // Polls every 2 ms for at most 60 seconds.
    QDeadlineTimer bound(60000);
    while (!done()) {
        if (bound.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

QString describe(const QSAgents::AgentResult<QSAgents::AgentResponse>& result)
{
    using Kind = QSAgents::AgentError::Kind;
    if (result.isCancelled())
        return QStringLiteral("cancelled");
    if (result.hasError()) {
        static const QMap<Kind, QString> names = {
            {Kind::notConfigured, QStringLiteral("notConfigured")}, {Kind::signInRequired, QStringLiteral("signInRequired")},
            {Kind::limitReached, QStringLiteral("limitReached")},   {Kind::invalidOutput, QStringLiteral("invalidOutput")},
            {Kind::failed, QStringLiteral("failed")},               {Kind::refused, QStringLiteral("refused")},
        };
        // A kind missing from the table prints an empty name before the colon.
        return names.value(result.error().kind()) + QStringLiteral(": ") + result.error().description();
    }
    const QSAgents::AgentResponse& r = result.value();
    // Accuracy prints "reported", or "exact" for any other value.
    return QStringLiteral("value %1 | %2 | %3 | %4 | %5")
        .arg(QString::fromUtf8(r.json), r.model, QString::number(r.inputTokens), QString::number(r.outputTokens),
             r.accuracy == QSCore::UsageAccuracy::reported ? QStringLiteral("reported") : QStringLiteral("exact"));
}

} // namespace TestSupport
