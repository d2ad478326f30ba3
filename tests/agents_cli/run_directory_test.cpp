/*
 * Tests withRunDirectory, which makes a new folder under a given parent, runs a body with that
 * folder's path and removes the folder however the body ends. Each test uses its own QTemporaryDir
 * as the parent, so an empty parent listing afterwards shows the run folder is gone. The checks
 * cover the folder's mode and name, nested runs, a parent that must first be created, and parents
 * that can't hold a folder.
 */
#include "agents_cli/run_directory.h"

#include "core/uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using namespace QSAgentsCLI;
using QSAgents::AgentError;
using QSAgents::AgentResult;

namespace {

// Hidden and system entries are counted too, and only . and .. are left out, so an empty list
// means nothing at all remains in the folder.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(RunDirectory, BodyRunsInAFreshPrivateFolderThatIsRemovedAfterwards)
{
    QTemporaryDir parent;
    QString seen;
    const auto result = withRunDirectory(
        [&](const QString& folder) -> AgentResult<int> {
            seen = folder;
            const QFileInfo info(folder);
            EXPECT_TRUE(info.isDir());
            EXPECT_EQ(info.absolutePath(), parent.path());
            EXPECT_TRUE(entries(folder).isEmpty());
            struct stat st;
            EXPECT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
            // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops
            // the file-type bits, so only owner read, write and execute may be set.
            EXPECT_EQ(st.st_mode & 07777, 0700u);
            const QString name = info.fileName();
            EXPECT_TRUE(name.startsWith(QStringLiteral("Tessaryn-run-")));
            // 13 is the length of "Tessaryn-run-", so what follows is the id, which must parse as
            // a UUID and be written in upper case.
            const QString id = name.mid(13);
            EXPECT_TRUE(QSCore::parseUuid(id));
            EXPECT_EQ(id, id.toUpper());
            // What the body leaves behind goes with the folder; what a link
            // inside points to does not.
            QDir(folder).mkpath(QStringLiteral("sub/deeper"));
            QFile(folder + QStringLiteral("/sub/deeper/file")).open(QIODevice::WriteOnly);
            // The link points at the parent itself, so the later check that the parent is still a
            // folder shows the removal deleted the link without following it.
            QFile::link(parent.path(), folder + QStringLiteral("/link-out"));
            return 7;
        },
        parent.path());

    ASSERT_TRUE(result.hasValue());
    EXPECT_EQ(result.value(), 7);
    EXPECT_FALSE(seen.isEmpty());
    // An empty parent shows the run folder went with the nested file and the link inside it.
    EXPECT_TRUE(entries(parent.path()).isEmpty());
    EXPECT_TRUE(QFileInfo(parent.path()).isDir());
}

TEST(RunDirectory, FolderIsRemovedWhenTheBodyFailsOrThrows)
{
    QTemporaryDir parent;
    const auto failed = withRunDirectory(
        [](const QString&) -> AgentResult<int> { return AgentError::failed(QStringLiteral("The job failed.")); }, parent.path());
    ASSERT_TRUE(failed.hasError());
    EXPECT_EQ(failed.error().description(), QStringLiteral("The job failed."));
    EXPECT_TRUE(entries(parent.path()).isEmpty());

    // The exception reaches the caller unchanged, yet the folder is still removed.
    EXPECT_THROW(withRunDirectory([](const QString&) -> AgentResult<int> { throw std::runtime_error("thrown"); }, parent.path()),
                 std::runtime_error);
    EXPECT_TRUE(entries(parent.path()).isEmpty());
}

TEST(RunDirectory, TwoRunsGetTwoFolders)
{
    QTemporaryDir parent;
    QString outer, inner;
    withRunDirectory(
        [&](const QString& first) -> AgentResult<int> {
            outer = first;
            // The inner run starts while the outer folder still exists, so two live runs under one
            // parent must get different names.
            return withRunDirectory(
                [&](const QString& second) -> AgentResult<int> {
                    inner = second;
                    return 0;
                },
                parent.path());
        },
        parent.path());
    EXPECT_NE(outer, inner);
    EXPECT_TRUE(entries(parent.path()).isEmpty());
}

TEST(RunDirectory, MissingParentIsMadeFirst)
{
    QTemporaryDir root;
    const QString parent = root.filePath(QStringLiteral("a/b"));
    // Neither "a" nor "b" exists under root, so both levels have to be made before the run folder
    // can be.
    const auto result = withRunDirectory([](const QString& folder) -> AgentResult<bool> { return QFileInfo(folder).isDir(); }, parent);
    ASSERT_TRUE(result.hasValue());
    EXPECT_TRUE(result.value());
}

TEST(RunDirectory, FolderThatCannotBeMadeFailsWithoutRunningTheBody)
{
    QTemporaryDir root;
    const QString file = root.filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString readOnly = root.filePath(QStringLiteral("read-only"));
    QDir().mkpath(readOnly);
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // A regular file and a path below a file can't be folders; the read-only folder refuses new
    // entries only to users other than the superuser.
    QStringList parents = {file, file + QStringLiteral("/below")};
    if (::geteuid() != 0) // the superuser may write anywhere
        parents.append(readOnly);

    for (const QString& parent : parents) {
        bool ran = false;
        const auto result = withRunDirectory(
            [&](const QString&) -> AgentResult<int> {
                ran = true;
                return 0;
            },
            parent);
        ASSERT_TRUE(result.hasError()) << parent.toStdString();
        EXPECT_TRUE(result.error().description().startsWith(QStringLiteral("A temporary folder for the run couldn't be created: ")));
        EXPECT_FALSE(ran);
    }
    // Write permission is restored so that root's QTemporaryDir can delete the read-only folder
    // when it goes out of scope.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
