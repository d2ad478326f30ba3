/*
 * Checks the save panel made by `WorkExportPanel::make`: its title, save mode, single JSON filter,
 * default suffix and proposed file name. The non-native dialog is forced so that, once shown, its
 * file-name field can be found by object name.
 */
#include "work_export/work_export_panel.h"


#include <QFileDialog>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

namespace Quillstar {
namespace {

TEST(WorkExportPanel, ProposesQuillstarJsonAndSavesJsonOnly)
{
    std::unique_ptr<QFileDialog> panel(WorkExportPanel::make(nullptr));
    panel->setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(panel->windowTitle(), QStringLiteral("Export Work"));
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(panel->nameFilters(), QStringList({"JSON (*.json)"}));
    EXPECT_EQ(panel->defaultSuffix(), QStringLiteral("json"));
    panel->show();
    const auto fields = panel->findChildren<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields.first()->text(), QStringLiteral("Quillstar.json"));
}

} // namespace
} // namespace Quillstar
