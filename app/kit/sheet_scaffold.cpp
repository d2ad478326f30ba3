/*
 * Builds every editing sheet as a fixed-size, window-modal dialog stacked in one column: a bold
 * heading, the caller's content taking all spare height, a divider and a button bar. The confirm
 * button is the dialog's default and only calls the stored confirm callback; Cancel rejects; the
 * delete button stays hidden until a delete callback is set, then asks through a message box
 * before calling it. The first show hands the keyboard to the sheet's first field.
 */
#include "sheet_scaffold.h"

#include "destructive_button.h"
#include "prominent_button.h"
#include "sheet_focus.h"
#include "text_label.h"
#include "theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillstar {

SheetScaffold::SheetScaffold(const QString& title, int width, int height, const QString& confirm, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setFixedSize(width, height);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* heading = new TextLabel(title, Theme::TextStyle::title2);
    heading->setWeight(QFont::Bold);
    auto* headingBox = new QVBoxLayout;
    headingBox->setContentsMargins(24, 20, 24, 4);
    headingBox->addWidget(heading);
    column->addLayout(headingBox);

    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    // Stretch 1 gives the content all the height the fixed size leaves after the heading and the
    // bar.
    column->addLayout(m_content, 1);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    column->addWidget(divider);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 16, 16, 16);
    bar->setSpacing(8);
    m_delete = new DestructiveButton(QString::fromUtf8(deleteButtonTitle));
    // Not auto-default, so Return keeps going to the confirm button even while this button has
    // focus.
    m_delete->setAutoDefault(false);
    m_delete->hide();
    connect(m_delete, &QPushButton::clicked, this, &SheetScaffold::confirmDelete);
    bar->addWidget(m_delete);
    bar->addStretch(1);
    m_cancel = new QPushButton(QString::fromUtf8(cancelTitle));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    bar->addWidget(m_cancel);
    m_confirm = new ProminentButton(confirm);
    m_confirm->setDefault(true);
    // Confirming neither accepts nor closes the dialog; with no callback set, a click does
    // nothing.
    connect(m_confirm, &QPushButton::clicked, this, [this] {
        if (m_onConfirm)
            m_onConfirm();
    });
    bar->addWidget(m_confirm);
    column->addLayout(bar);
}

void SheetScaffold::setVisible(bool visible)
{
    // After the dialog's own showing, which would announce the field as
    // tabbed into and so select all its text.
    QDialog::setVisible(visible);
    // m_shown makes this run once, so hiding and showing the sheet again leaves focus where the
    // user left it.
    if (!visible || m_shown)
        return;
    m_shown = true;
    // The three bar buttons are passed so the first field is sought in the content, not among the
    // buttons.
    SheetFocus::prepare(this, {m_delete, m_cancel, m_confirm});
}

void SheetScaffold::setConfirmDisabled(bool disabled)
{
    m_confirm->setEnabled(!disabled);
}

void SheetScaffold::setOnDelete(std::function<void()> onDelete, std::optional<QString> deleteMessage)
{
    m_onDelete = std::move(onDelete);
    m_deleteMessage = std::move(deleteMessage);
    m_delete->setVisible(bool(m_onDelete));
}

void SheetScaffold::confirmDelete()
{
    // A second click while the question is open does nothing, so at most one confirmation exists
    // at a time.
    if (m_confirmation)
        return;
    const QString title = m_deleteMessage.value_or(QString::fromUtf8(defaultDeleteMessage));
    m_confirmation = new QMessageBox(QMessageBox::Warning, title, title, QMessageBox::NoButton, this);
    m_confirmation->setTextFormat(Qt::PlainText);
    m_confirmation->setInformativeText(QString::fromUtf8(deleteWarning));
    QPushButton* remove = m_confirmation->addButton(QString::fromUtf8(deleteTitle), QMessageBox::DestructiveRole);
    m_confirmation->addButton(QString::fromUtf8(cancelTitle), QMessageBox::RejectRole);
    // The box deletes itself on close; m_confirmation is cleared when the box finishes, before its
    // deletion.
    m_confirmation->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_confirmation, &QMessageBox::finished, this, [this, remove] {
        // Any outcome other than the Delete button, Cancel or Escape included, leaves this false,
        // so nothing is deleted.
        const bool confirmed = m_confirmation->clickedButton() == remove;
        m_confirmation = nullptr;
        if (confirmed && m_onDelete)
            m_onDelete();
    });
    // open() shows the box modal to the sheet without blocking; the answer arrives through
    // finished.
    m_confirmation->open();
}

} // namespace Quillstar
