/*
 * Builds a fixed-width sheet: a bold title, a wrapped secondary note, a divider, and a
 * right-aligned Close button that rejects the dialog. The note passed in is also kept for the note
 * accessor.
 */
#include "placeholder_dialog.h"

#include "kit/text_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// The panel's width in pixels, which the note wraps to.
constexpr int sheetWidth = 460;

} // namespace

PlaceholderDialog::PlaceholderDialog(const QString& objectName, const QString& title, const QString& note, QWidget* parent)
    : QDialog(parent), m_note(note)
{
    setObjectName(objectName);
    setWindowTitle(title);

    // The frame of the application's sheets: title, content, divider, buttons.
    auto* heading = new TextLabel(title, Theme::TextStyle::title2);
    heading->setWeight(QFont::Bold);
    auto* text = new TextLabel(note, Theme::TextStyle::body, Theme::Tone::secondary);
    text->setWordWrap(true);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 20, 24, 20);
    body->setSpacing(8);
    body->addWidget(heading);
    body->addWidget(text);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);

    auto* close = new QPushButton(QString::fromUtf8(closeTitle));
    // As the default button, Close is pressed by Return.
    close->setDefault(true);
    // Closing goes through reject, so exec returns Rejected.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 16, 16, 16);
    // The stretch pushes the button to the right edge.
    bar->addStretch(1);
    bar->addWidget(close);

    auto* panel = new QWidget;
    panel->setFixedWidth(sheetWidth);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(body);
    column->addWidget(divider);
    column->addLayout(bar);

    // As tall as the sentence needs at the sheet's width.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // SetFixedSize pins the dialog to the layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(panel);
}

} // namespace Quillstar
