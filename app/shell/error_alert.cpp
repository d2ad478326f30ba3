#include "error_alert.h"

#include "alert_icon.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace Quillstar {

ErrorAlert::ErrorAlert(QWidget* parent) : QDialog(parent), m_title(new QLabel), m_message(new QLabel)
{
    setObjectName(QStringLiteral("errorAlert"));
    setMinimumWidth(360);
    setMaximumWidth(520);

    auto* icon = new QLabel;
    icon->setPixmap(AlertIcon::pixmap(*this));
    icon->setAlignment(Qt::AlignTop);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    for (QLabel* label : {m_title, m_message}) {
        // Error sentences carry outside text (file reasons, server answers).
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // A button of our own rather than the standard one, which some desktops'
    // styles give a stock icon that no other button here carries.
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QString::fromUtf8(okTitle), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(m_title);
    text->addWidget(m_message);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

void ErrorAlert::setFailure(const QString& title, const QString& message)
{
    setWindowTitle(title);
    m_title->setText(title);
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
    adjustSize();
}

QString ErrorAlert::title() const
{
    return m_title->text();
}

QString ErrorAlert::message() const
{
    return m_message->text();
}

} // namespace Quillstar
