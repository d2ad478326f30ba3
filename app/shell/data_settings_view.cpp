/*
 * A scrolling settings pane with grouped rows for export, restore, report, import and showing the
 * data folder. Most buttons call an optional callback; the reveal button calls FileManager
 * directly. formSection builds each group as a card of label and button rows, split by inset lines
 * and followed by an optional footer. Export and report are enabled only while the product store
 * holds products, rechecked on every store change.
 */
#include "data_settings_view.h"

#include "data/app_data.h"
#include "data/product_store.h"
#include "kit/card.h"
#include "kit/file_manager.h"
#include "kit/scroll_pane.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// A section of the grouped form: rows in a card, with an optional footer.
QWidget* formSection(const QList<std::pair<QString, QPushButton*>>& rows, const QString& footer = {})
{
    // Returns a new parentless widget, which the caller's layout then takes over.
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* box = new Card(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Separators go only between rows, so n rows get n - 1 lines.
        if (i > 0) {
            auto* line = new QWidget;
            line->setFixedHeight(1);
            line->setAutoFillBackground(true);
            // A 1 px auto-filled widget whose window colour is the theme's separator tone draws
            // the line.
            ThemeColours::set(line, {QPalette::Window}, Theme::separator);
            auto* inset = new QHBoxLayout;
            inset->setContentsMargins(14, 0, 14, 0);
            inset->addWidget(line);
            box->body()->addLayout(inset);
        }
        auto* row = new QHBoxLayout;
        row->setContentsMargins(14, 9, 10, 9);
        row->setSpacing(12);
        row->addWidget(new TextLabel(rows[i].first, Theme::TextStyle::body), 1);
        QPushButton* button = rows[i].second;
        // Adds 16 px beyond the size hint so the button keeps some room around its text.
        button->setMinimumWidth(button->sizeHint().width() + 16);
        row->addWidget(button);
        box->body()->addLayout(row);
    }
    column->addWidget(box);
    // An empty footer adds nothing below the card.
    if (!footer.isEmpty()) {
        auto* text = new TextLabel(footer, Theme::TextStyle::callout, Theme::Tone::secondary);
        text->setWordWrap(true);
        text->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* indent = new QHBoxLayout;
        indent->setContentsMargins(14, 0, 14, 0);
        indent->addWidget(text);
        column->addLayout(indent);
    }
    return block;
}

} // namespace

DataSettingsView::DataSettingsView(ProductStore& products, QWidget* parent) : QWidget(parent), m_products(products)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new ScrollPane;
    outer->addWidget(scroll);

    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);

    m_export = new QPushButton(QString::fromUtf8(exportTitle));
    m_export->setObjectName(QStringLiteral("export"));
    connect(m_export, &QPushButton::clicked, this, [this] {
        if (onExport)
            onExport();
    });
    m_restore = new QPushButton(QString::fromUtf8(restoreTitle));
    m_restore->setObjectName(QStringLiteral("restore"));
    // window() returns this view itself when it has no parent window, and the check keeps it from
    // closing itself. The settings window closes before onRestore runs.
    connect(m_restore, &QPushButton::clicked, this, [this] {
        // The settings window goes before the open panel does.
        if (QWidget* settings = window(); settings && settings != this)
            settings->close();
        if (onRestore)
            onRestore();
    });
    column->addWidget(formSection({{QString::fromUtf8(exportLabel), m_export}, {QString::fromUtf8(restoreLabel), m_restore}},
                                  QString::fromUtf8(exportFooter)));

    m_report = new QPushButton(QString::fromUtf8(reportTitle));
    m_report->setObjectName(QStringLiteral("report"));
    connect(m_report, &QPushButton::clicked, this, [this] {
        if (onReport)
            onReport();
    });
    column->addWidget(formSection({{QString::fromUtf8(reportLabel), m_report}}, QString::fromUtf8(reportFooter)));

    m_import = new QPushButton(QString::fromUtf8(importTitle));
    m_import->setObjectName(QStringLiteral("import"));
    // Import runs its callback first and only then closes the settings window, the opposite order
    // to restore.
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (onImport)
            onImport();
        if (QWidget* settings = window(); settings && settings != this)
            settings->close();
    });
    column->addWidget(formSection({{QString::fromUtf8(tessarynLabel), m_import}}, QString::fromUtf8(importFooter)));

    m_reveal = new QPushButton(QString::fromUtf8(revealTitle));
    m_reveal->setObjectName(QStringLiteral("reveal"));
    // A data folder that does not exist yet (nothing saved so far) shows nothing.
    connect(m_reveal, &QPushButton::clicked, this, [] { FileManager::reveal(AppData::directory()); });
    column->addWidget(formSection({{QString::fromUtf8(storedLabel), m_reveal}}));
    column->addStretch(1);
    scroll->setWidget(form);

    // Only export and report depend on the product count; restore, import and reveal stay enabled.
    // The direct call sets their first state.
    connect(&m_products, &ProductStore::changed, this, &DataSettingsView::updateButtons);
    updateButtons();
}

void DataSettingsView::updateButtons()
{
    // At least one product is needed to enable them.
    const bool hasProducts = !m_products.products().isEmpty();
    m_export->setEnabled(hasProducts);
    m_report->setEnabled(hasProducts);
}

} // namespace Quillstar
