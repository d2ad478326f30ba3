/*
 * Checks how CLILocator::find picks the program to run from an override path, stored or typed by
 * the user, and a list of candidates. Each case builds a fresh temporary tree holding two runnable
 * scripts, a file that may not be run, a folder and a link. It writes its paths with @ for the
 * tree's root and calls find with that root as the current folder, so relative paths resolve into
 * it.
 */
#include "agents_cli/cli_locator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace QSAgentsCLI;

namespace {

// A folder with a program, a second program, a file that may not be run, a
// folder and a link to the program.
class Programs {
public:
    Programs()
    {
        make(QStringLiteral("bin/tool"), true);
        make(QStringLiteral("bin/other"), true);
        make(QStringLiteral("bin/plain"), false);
        QDir(m_dir.path()).mkpath(QStringLiteral("bin/folder"));
        // A symbolic link to tool, which find accepts and returns as the link's own path, not its
        // target.
        QFile::link(at(QStringLiteral("bin/tool")), at(QStringLiteral("bin/link")));
    }
    QString at(const QString& name) const { return m_dir.filePath(name); }
    QString root() const { return m_dir.path(); }

private:
    void make(const QString& name, bool executable)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        QFile file(at(name));
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");
        // Only the owner's read bit, plus the run bit for programs, so plain exists but can't be
        // run.
        file.setPermissions(executable ? QFileDevice::ReadOwner | QFileDevice::ExeOwner : QFileDevice::ReadOwner);
    }
    QTemporaryDir m_dir;
};

struct Case {
    const char* name;
    QString override; // "@" stands for the programs' folder
    PathSource source;
    QStringList candidates;
    QString found; // empty: nothing
};

// A trimmed override decides alone: when it is missing, a folder or not runnable, the candidates
// are never tried. Only an override that is empty or all spaces falls back to the candidates,
// where the first runnable one wins. A relative path is resolved against the current folder when
// the user typed it, but refused when stored, and ~ is kept as written.
const Case cases[] = {
    {"OnlySpacesUsesTheCandidates", QStringLiteral(" \t "), PathSource::user, {QStringLiteral("@/bin/plain"), QStringLiteral("@/bin/tool")}, QStringLiteral("@/bin/tool")},
    {"OverrideIsTrimmed", QStringLiteral("  @/bin/tool \n"), PathSource::user, {}, QStringLiteral("@/bin/tool")},
    {"StoredOverrideIsTrimmed", QStringLiteral(" @/bin/tool\n"), PathSource::stored, {}, QStringLiteral("@/bin/tool")},
    {"UnusableOverrideHidesTheCandidates", QStringLiteral("@/bin/plain"), PathSource::user, {QStringLiteral("@/bin/tool")}, {}},
    {"MissingOverride", QStringLiteral("@/bin/missing"), PathSource::stored, {QStringLiteral("@/bin/tool")}, {}},
    {"FolderIsNoProgram", QStringLiteral("@/bin/folder"), PathSource::user, {}, {}},
    {"LinkToAProgram", QStringLiteral("@/bin/link"), PathSource::stored, {}, QStringLiteral("@/bin/link")},
    {"RelativeUserPathBecomesAbsolute", QStringLiteral("bin/tool"), PathSource::user, {}, QStringLiteral("@/bin/tool")},
    {"RelativeStoredPathIsNeverRun", QStringLiteral("bin/tool"), PathSource::stored, {QStringLiteral("@/bin/other")}, {}},
    {"TildeIsNotExpanded", QStringLiteral("~/bin/tool"), PathSource::user, {}, {}},
    {"FirstUsableCandidateWins",
     QString(),
     PathSource::stored,
     {QStringLiteral("@/bin/missing"), QStringLiteral("@/bin/folder"), QStringLiteral("@/bin/plain"), QStringLiteral("@/bin/other"),
      QStringLiteral("@/bin/tool")},
     QStringLiteral("@/bin/other")},
    {"NoCandidates", QString(), PathSource::user, {}, {}},
};

class LocatorFinds : public testing::TestWithParam<Case> {};

TEST_P(LocatorFinds, TheProgramToRun)
{
    const Case& c = GetParam();
    Programs programs;
    auto place = [&](QString text) { return text.replace(QLatin1Char('@'), programs.root()); };
    QStringList candidates;
    for (const QString& candidate : c.candidates)
        candidates.append(place(candidate));

    // Relative paths are relative to the application's working folder.
    const QString previous = QDir::currentPath();
    // Relative paths are read against the process's current folder, so the folder is set for this
    // call and restored for later tests.
    QDir::setCurrent(programs.root());
    const auto found = CLILocator::find(place(c.override), c.source, candidates);
    QDir::setCurrent(previous);

    // Finding nothing compares as an empty string, which an empty expected path also gives after @
    // replacement.
    EXPECT_EQ(found.value_or(QString()), place(c.found));
}

INSTANTIATE_TEST_SUITE_P(CLILocator, LocatorFinds, testing::ValuesIn(cases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
