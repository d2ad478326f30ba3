#include "delete_confirmation.h"

#include "alert_icon.h"
#include "kit/destructive_button.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace Quillstar {

namespace {

constexpr int messageWidth = 420;

} // namespace

DeleteConfirmation::DeleteConfirmation(const Product& product, std::function<void()> onDelete, QWidget* parent)
    : QMessageBox(QMessageBox::Warning, {}, {}, QMessageBox::NoButton, parent)
{
    const QString title = QString::fromUtf8(titlePrefix) + product.name + QString::fromUtf8(titleSuffix);
    setWindowTitle(title);
    setText(title);
    setObjectName(QStringLiteral("deleteConfirmation"));
    // The product's name is the user's own text.
    setTextFormat(Qt::PlainText);
    setInformativeText(QString::fromUtf8(message));
    auto* remove = new DestructiveButton(QString::fromUtf8(deleteTitle));
    remove->setObjectName(QStringLiteral("deleteProduct"));
    addButton(remove, QMessageBox::DestructiveRole);
    QPushButton* cancel = addButton(QString::fromUtf8(cancelTitle), QMessageBox::RejectRole);
    setDefaultButton(cancel);
    setEscapeButton(cancel);
    setIconPixmap(AlertIcon::pixmap(*this));
    // The question stands out above its explanation, as in the error alert.
    if (auto* question = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        QFont font = question->font();
        font.setBold(true);
        question->setFont(font);
    }
    // Wide enough that the message reads in a few lines, not a column.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addItem(new QSpacerItem(messageWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1, grid->columnCount());
    connect(remove, &QPushButton::clicked, this, std::move(onDelete));
}

} // namespace Quillstar
