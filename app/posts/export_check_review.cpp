/*
 * Builds the export-check alert and runs it through SocialExportCheck::review. The constructor
 * lays out a bold heading, the report's text in a read-only box of fixed size, and a button box.
 * The buttons depend on whether the report lists requirements. Export goes ahead only when
 * Continue sets m_mayExport and the dialog also ends accepted.
 */
#include "export_check_review.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

constexpr QSize reportSize(620, 420);

} // namespace

ExportCheckReview::ExportCheckReview(const SocialExportCheck::Report& report, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("exportCheckReview"));
    setWindowTitle(QString::fromLatin1(title));

    auto* heading = new QLabel(QString::fromLatin1(title));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    heading->setFont(headingFont);

    // The report holds the post's own texts: plain text, selectable, not editable.
    auto* text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("exportCheckReport"));
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    text->setPlainText(report.text());
    // Together with the fixed-size layout constraint below, this gives the dialog one fixed size
    // that fits its contents.
    text->setFixedSize(reportSize);

    auto* buttons = new QDialogButtonBox;
    if (!report.requirements.isEmpty()) {
        // When requirements exist, the only button is a reject-role button, so the dialog cannot
        // be accepted and mayExport stays false.
        QPushButton* back = buttons->addButton(QString::fromLatin1(backLabel), QDialogButtonBox::RejectRole);
        back->setDefault(true);
    } else {
        QPushButton* go = buttons->addButton(QString::fromLatin1(continueLabel), QDialogButtonBox::AcceptRole);
        buttons->addButton(QString::fromLatin1(cancelLabel), QDialogButtonBox::RejectRole);
        go->setDefault(true);
        // The flag is set alongside acceptance, so a dialog accepted any other way still reports
        // false from mayExport.
        connect(go, &QPushButton::clicked, this, [this] { m_mayExport = true; });
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

namespace SocialExportCheck {

bool review(const Report& report, QWidget* parent)
{
    ExportCheckReview alert(report, parent);
    // Both conditions are needed, so Escape, Cancel or Back all give false.
    return alert.exec() == QDialog::Accepted && alert.mayExport();
}

} // namespace SocialExportCheck

} // namespace Quillstar
