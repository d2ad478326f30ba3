/*
 * These tests check that reading and restoring a work export happen in the background.
 * WorkImportPanel::read returns before the export is read, puts up one busy indicator over the
 * window, and later passes its outcome to a callback. WorkRestore::start writes the pictures on a
 * worker and leaves every store untouched until that work is done. Each test turns the event loop
 * with processEventsUntil until its callback has set the optional it watches. LargeWork builds a
 * source folder whose action carries a long note, so that the export is large.
 */
#include "work_export/work_export.h"
#include "work_export/work_import.h"
#include "work_export/work_import_panel.h"
#include "work_export/work_restore.h"

#include "data/action_store.h"
#include "data/product_store.h"
#include "research/research_store.h"
#include "tests/app/work_export/work_folder_fixture.h"
#include "tests/support/event_wait.h"
#include "tests/support/sample_records.h"

#include <QDeadlineTimer>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Quillstar;

namespace {

// Passed as the export time to WorkExport::data.
constexpr QSCore::Date newYear{757382400.0}; // 2025-01-01T00:00:00Z

// A folder with one product whose action shows a picture and carries a
// large note, and a finding: an export with one large member that is no picture.
struct LargeWork {
    WorkFolder folder;
    Product product = Samples::product(QStringLiteral("Lumen"));
    GrowthAction action = Samples::action(product.id, QStringLiteral("Post on the forum"));
    ResearchFinding finding = Samples::finding(product.id, QStringLiteral("Indie Hackers"));

    // With the default of 8,000,000 characters the note makes a large export. The restore test
    // passes 1000, because there only the picture worker matters.
    explicit LargeWork(qsizetype noteLength = 8'000'000)
    {
        // The file name matches the hook's reference two lines below, so the export carries this
        // picture in postImages, as the first test checks.
        folder.addPicture(QStringLiteral("hook.png"), qRgb(200, 40, 10));
        SocialPost post = Samples::post();
        post.hook.image = PostImage{PostImage::Source::file, QStringLiteral("hook.png")};
        action.post = post;
        action.notes = QString(noteLength, QLatin1Char('n'));
        // These are EXPECT checks because a fatal assertion cannot be used in a constructor.
        EXPECT_TRUE(folder.products->save(product));
        EXPECT_TRUE(folder.actions->save(action));
        EXPECT_TRUE(folder.research().save(finding));
    }

    // Exports the folder anew on each call.
    QByteArray exported() const { return WorkExport::data(folder.path(), newYear); }
};

// The busy indicators shown over `window`.
QList<QProgressDialog*> busyIndicators(const QWidget& window)
{
    // findChildren searches recursively, so a dialog parented anywhere under the window is
    // counted.
    return window.findChildren<QProgressDialog*>();
}

TEST(WorkImportPanel, ReadsTheExportOnAWorkerWhileTheWindowTurns)
{
    const LargeWork work;
    const QByteArray exported = work.exported();

    // The export comes through a pipe whose writer holds it back until the
    // main thread has turned its event loop once the read began: a read that
    // held the main thread would wait for it in vain (the bound only keeps
    // such a build from hanging).
    QTemporaryDir dir;
    const QString pipe = QDir(dir.path()).filePath(QStringLiteral("Quillstar.json"));
    // A FIFO: the import's read blocks until the writer thread sends bytes, and ends only when the
    // writer closes its end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    std::atomic<bool> turned = false;
    std::atomic<bool> heldBack = true;
    std::thread writer([&] {
        const QDeadlineTimer bound(30000);
        int fd = -1;
        // Opening a FIFO for writing with O_NONBLOCK fails with ENXIO while no reader has it open.
        // So this loop polls every millisecond until the import opens the pipe, or until the
        // 30-second bound expires.
        while ((fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0
               && errno == ENXIO && !bound.hasExpired())
            QThread::msleep(1); // no reader yet
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETFL, 0);
        // turned can only become true once the main thread has returned from read and run its
        // event loop.
        while (!turned && !bound.hasExpired())
            QThread::msleep(1);
        // Records whether the writer gave up waiting for the main thread. The test later expects
        // false.
        heldBack = !turned;
        // A pipe write may take only part of the buffer, so the loop advances by each count and
        // stops on an error.
        for (qsizetype done = 0; done < exported.size();) {
            const ssize_t count = ::write(fd, exported.constData() + done, size_t(exported.size() - done));
            if (count <= 0)
                break;
            done += count;
        }
        ::close(fd);
    });

    QWidget window;
    QObject receiver;
    std::optional<WorkImport::Opened> opened;
    // A zero-delay single-shot fires on the event loop's next turn, never while read is still
    // running.
    QTimer::singleShot(0, [&] { turned = true; });
    WorkImportPanel::read(&receiver, &window, pipe, [&](WorkImport::Opened outcome) { opened = std::move(outcome); });

    // The call came back before the export was read, with the busy indicator up.
    EXPECT_FALSE(opened);
    const QList<QProgressDialog*> indicators = busyIndicators(window);
    EXPECT_EQ(indicators.size(), 1);
    for (const QProgressDialog* indicator : indicators) {
        EXPECT_EQ(indicator->labelText(), QStringLiteral("Reading the export…"));
        EXPECT_EQ(indicator->windowTitle(), QStringLiteral("Restore from Export"));
    }

    // Turning the event loop fires the timer, which frees the writer, and then lets the read's
    // outcome reach the callback.
    EXPECT_TRUE(TestSupport::processEventsUntil([&] { return opened.has_value(); }));
    // Joined only after the outcome arrived, so the writer has finished before heldBack is
    // checked.
    writer.join();
    EXPECT_FALSE(heldBack);
    // The indicator is gone once the read has ended.
    EXPECT_TRUE(busyIndicators(window).isEmpty());
    ASSERT_TRUE(opened && opened->archive);
    EXPECT_FALSE(opened->errorMessage);
    ASSERT_EQ(opened->archive->actions.size(), 1);
    // The action, including its long note, comes through unchanged.
    EXPECT_EQ(opened->archive->actions.first(), work.action);
    EXPECT_EQ(opened->archive->postImages.keys(), QStringList{QStringLiteral("hook.png")});
}

TEST(WorkImportPanel, AFileThatIsNoExportEndsWithItsSentence)
{
    WorkFolder folder;
    folder.write(QStringLiteral("notes.json"), "not json");
    QWidget window;
    QObject receiver;
    std::optional<WorkImport::Opened> opened;
    WorkImportPanel::read(&receiver, &window, folder.file(QStringLiteral("notes.json")),
                          [&](WorkImport::Opened outcome) { opened = std::move(outcome); });
    // Even a small file that fails to parse reports through the callback, so the test waits for it
    // here too.
    EXPECT_TRUE(TestSupport::processEventsUntil([&] { return opened.has_value(); }));
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->archive);
    EXPECT_EQ(opened->errorMessage, QStringLiteral("This file is not a Quillstar work export."));
    EXPECT_TRUE(busyIndicators(window).isEmpty());
}

TEST(WorkRestore, StartAddsNothingUntilThePicturesAreWritten)
{
    // A short note: only the background picture writing matters here.
    const LargeWork work(1000);
    const WorkArchive archive = WorkImport::read(work.exported());
    WorkFolder target;
    // The products file's bytes before the restore, compared after start to show that nothing was
    // saved yet.
    const QByteArray productsBefore = target.read(QString::fromLatin1(ProductStore::fileName));

    QObject receiver;
    std::optional<WorkRestore::Outcome> outcome;
    // Returns at once. The outcome comes later through the callback.
    WorkRestore::start(&receiver, archive, target.stores(), target.pictureFolder(),
                       [&](WorkRestore::Outcome result) { outcome = std::move(result); });
    // The pictures are being written on a worker; the stores wait for them.
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(target.products->products().isEmpty());
    EXPECT_TRUE(target.actions->actions().isEmpty());
    EXPECT_TRUE(target.research().findings().isEmpty());
    EXPECT_EQ(target.read(QString::fromLatin1(ProductStore::fileName)), productsBefore);

    ASSERT_TRUE(TestSupport::processEventsUntil([&] { return outcome.has_value(); }));
    // No message, plus the id of the restored product.
    EXPECT_EQ(outcome, (WorkRestore::Outcome{std::nullopt, work.product.id}));
    EXPECT_EQ(target.products->products(), QList<Product>{work.product});
    EXPECT_EQ(target.research().findings(), QList<ResearchFinding>{work.finding});
    ASSERT_EQ(target.actions->actions().size(), 1);
    // The restored hook points at a picture under a new name. value_or gives an empty string if it
    // has none.
    const QString picture = target.actions->actions().first().post->hook.image->fileName.value_or(QString());
    // Exactly one picture was written: the one the restored action shows.
    EXPECT_EQ(target.pictureNames(), QStringList{picture});
    EXPECT_EQ(target.read(QString::fromLatin1(WorkPictures::folderName) + QLatin1Char('/') + picture),
              work.folder.read(QStringLiteral("PostImages/hook.png")));

    // Again: nothing new, said at once.
    outcome.reset();
    // Nothing is new now, so the callback runs before start returns, and the outcome is checked
    // with no event processing.
    WorkRestore::start(&receiver, archive, target.stores(), target.pictureFolder(),
                       [&](WorkRestore::Outcome result) { outcome = std::move(result); });
    EXPECT_EQ(outcome, (WorkRestore::Outcome{QStringLiteral("Everything in this export is already on this computer."),
                                             std::nullopt}));
}

} // namespace
