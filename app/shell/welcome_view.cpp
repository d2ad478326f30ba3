/*
 * Lays out a centred column with a symbol, a bold heading and a row of two buttons, for import and
 * for adding a product. Matching stretches above and below the group, and on each side of the
 * buttons, keep it in the middle of the window. Each button calls its callback only when one has
 * been set.
 */
#include "welcome_view.h"

#include "kit/prominent_button.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillstar {

WelcomeView::WelcomeView(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(40, 40, 40, 40);
    column->setSpacing(18);
    // This stretch is paired with the one at the end so the group sits in the vertical middle.
    column->addStretch(1);

    auto* symbol = new SymbolView(QStringLiteral("megaphone.fill"), 48, Theme::Tone::accent);
    // The symbol gets an empty accessible name, leaving the heading to carry the text.
    symbol->setAccessibleName(QString());
    column->addWidget(symbol, 0, Qt::AlignHCenter);

    auto* heading = new TextLabel(QString::fromUtf8(title), Theme::TextStyle::largeTitle);
    heading->setWeight(QFont::Bold);
    column->addWidget(heading, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 6, 0, 0);
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto* import = new QPushButton(QString::fromUtf8(importTitle));
    import->setObjectName(QStringLiteral("import"));
    makeLarge(import);
    connect(import, &QPushButton::clicked, this, [this] {
        // This check is needed because calling an empty `std::function` throws
        // `std::bad_function_call`; an unset callback makes the click do nothing.
        if (onImport)
            onImport();
    });
    buttons->addWidget(import);
    auto* add = new ProminentButton(QString::fromUtf8(addProductTitle), ProminentButton::Size::large);
    add->setObjectName(QStringLiteral("addProduct"));
    connect(add, &QPushButton::clicked, this, [this] {
        if (onNewProduct)
            onNewProduct();
    });
    buttons->addWidget(add);
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
}

} // namespace Quillstar
