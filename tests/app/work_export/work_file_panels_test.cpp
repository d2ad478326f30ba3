/*
 * Checks the two file panels for restoring from an export and for saving a report. Each make call
 * returns a configured QFileDialog, and its title, modes, filters and suggested file name are
 * compared with fixed values. startRestore is then run until its panel is cancelled. The outcome
 * callback must still run once, with neither an archive nor an error message, and no progress
 * dialog may be left under the window.
 */
#include "work_export/work_import_panel.h"
#include "work_export/work_report_panel.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

using namespace Quillstar;

namespace {

TEST(WorkImportPanel, OpensOneJsonFile)
{
    std::unique_ptr<QFileDialog> panel(WorkImportPanel::make(nullptr));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Restore from Export"));
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(panel->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(panel->nameFilters(), QStringList({QStringLiteral("JSON (*.json)")}));
}

TEST(WorkImportPanel, CancellingThePanelReadsNothing)
{
    // Closes the panel once it is up: it runs its own event loop, in which this timer fires.
    auto* poll = new QTimer(qApp);
    // The timer can fire before startRestore has shown its panel, so each tick checks for a
    // visible QFileDialog first. The timer stops and schedules its own deletion before rejecting,
    // so it never fires again.
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!panel || !panel->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        panel->reject();
    });
    poll->start(0);

    QWidget window;
    QObject receiver;
    std::optional<WorkImport::Opened> opened;
    WorkImportPanel::startRestore(&receiver, &window, [&](WorkImport::Opened outcome) { opened = std::move(outcome); });
    // The callback has already run by the time startRestore returns, so a cancel is still
    // reported, just with an empty outcome.
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->archive);
    EXPECT_FALSE(opened->errorMessage);
    EXPECT_TRUE(window.findChildren<QProgressDialog*>().isEmpty());
}

TEST(WorkReportPanel, ProposesTheReportFileAsMarkdown)
{
    std::unique_ptr<QFileDialog> panel(WorkReportPanel::make(nullptr));
    // Only Qt's own dialog has a child line edit named fileNameEdit, which the last checks read
    // after show.
    panel->setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Export Report"));
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(panel->nameFilters().first(), QStringLiteral("Markdown (*.md)"));
    EXPECT_EQ(panel->defaultSuffix(), QStringLiteral("md"));
    panel->show();
    const auto fields = panel->findChildren<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields.first()->text(), QStringLiteral("Quillstar report.md"));
}

} // namespace
