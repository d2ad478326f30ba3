#pragma once

#include "social_export_check.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace Quillstar {

// The alert that shows an export check before an export or share: the
// report as selectable text, and "Continue" and "Cancel", or only "Back to
// Editor" when something blocks the export.
class ExportCheckReview : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* title = "Export check";
    static constexpr const char* continueLabel = "Continue";
    static constexpr const char* cancelLabel = "Cancel";
    static constexpr const char* backLabel = "Back to Editor";

    explicit ExportCheckReview(const SocialExportCheck::Report& report, QWidget* parent = nullptr);

    // True only when nothing blocks the export and "Continue" was chosen.
    bool mayExport() const { return m_mayExport; }

private:
    bool m_mayExport = false;
};

namespace SocialExportCheck {

// Shows the report modally; whether the export may go ahead.
bool review(const Report& report, QWidget* parent = nullptr);

} // namespace SocialExportCheck

} // namespace Quillstar
