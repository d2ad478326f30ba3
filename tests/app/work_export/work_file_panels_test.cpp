#include "work_export/work_import_panel.h"
#include "work_export/work_report_panel.h"

#include <QFileDialog>
#include <QLineEdit>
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

TEST(WorkReportPanel, ProposesTheReportFileAsMarkdown)
{
    std::unique_ptr<QFileDialog> panel(WorkReportPanel::make(nullptr));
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
