/*
 * Builds the sheet for picking companion products to import: an introduction, then either an empty
 * view or a bar with Select All, Deselect All and a count above a scrolling, striped list of one
 * checkbox row per candidate. Each control first changes ImportSheetModel and then calls
 * refreshControls, which copies the model's state back onto every checkbox, button, the count and
 * the confirm button. That round trip keeps the widgets matching the model; for example, Select
 * All leaves the disabled rows of added products unticked. Confirm hands the model's chosen
 * products to the callback.
 */
#include "import_sheet.h"

#include "kit/product_badge.h"
#include "kit/scroll_pane.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// The list's frame: rows on alternating backgrounds inside a rounded outline.
class ImportList : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The frame is inset by a quarter pixel because the 0.5-wide outline pen reaches 0.25 to
        // each side of the path, so the stroke stays inside the widget.
        const QRectF frame = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        QPainterPath outline;
        outline.addRoundedRect(frame, 8, 8);
        painter.fillPath(outline, Theme::controlBackground(palette()));
        // The clip is saved and restored so the stripes keep the rounded corners, while the
        // outline drawn afterwards is not cut in half by the same clip.
        painter.save();
        painter.setClipPath(outline);
        const QColor stripe = palette().color(QPalette::AlternateBase);
        // Every second row, from index 1, gets the stripe; rows 0, 2, 4 keep the control
        // background. The layout's last item is the trailing stretch, which has no widget and is
        // skipped by the null check.
        for (int i = 1; i < layout()->count(); i += 2)
            if (QWidget* row = layout()->itemAt(i)->widget())
                painter.fillRect(row->geometry(), stripe);
        painter.restore();
        painter.setPen(QPen(Theme::separator(palette()), 0.5));
        painter.drawPath(outline);
    }
};

// The empty-content view: a large faded symbol over its title.
QWidget* emptyContent()
{
    // The stretches above and below centre the symbol and title vertically in whatever height the
    // sheet gives the view.
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("emptyContent"));
    auto* column = new QVBoxLayout(view);
    column->addStretch(1);
    column->addWidget(new SymbolView(QStringLiteral("tray"), 40, Theme::Tone::tertiary), 0, Qt::AlignHCenter);
    auto* title = new TextLabel(QString::fromUtf8(ImportSheetModel::emptyTitle), Theme::TextStyle::title3);
    title->setWeight(QFont::Bold);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

} // namespace

// The introduction and the confirm handler are set up before the empty branch, so both kinds of
// sheet have them.
ImportSheet::ImportSheet(QList<Product> candidates, QSet<QUuid> existingIDs,
                         std::function<void(const QList<Product>&)> importSelected, QWidget* parent)
    : SheetScaffold(QString::fromUtf8(ImportSheetModel::title), width, height,
                    QString::fromUtf8(ImportSheetModel::confirmTitle), parent)
    , m_model(std::move(candidates), std::move(existingIDs))
    , m_importSelected(std::move(importSelected))
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(24, 12, 24, 12);
    column->setSpacing(10);
    column->addWidget(new TextLabel(QString::fromUtf8(ImportSheetModel::introduction), Theme::TextStyle::body,
                                    Theme::Tone::secondary));
    content()->addLayout(column, 1);
    setOnConfirm([this] {
        // Nothing is handed over while the selection is empty, even if confirm is triggered with
        // the button disabled.
        if (m_model.canImport() && m_importSelected)
            m_importSelected(m_model.chosen());
    });

    // With no candidates the bar is never built, so m_selectAll stays null and m_boxes stays
    // empty; refreshControls then only disables confirm.
    if (m_model.candidates().isEmpty()) {
        column->addWidget(emptyContent(), 1);
        refreshControls();
        return;
    }

    auto* bar = new QHBoxLayout;
    m_selectAll = new QPushButton(QString::fromUtf8(ImportSheetModel::selectAllTitle));
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    // Without auto-default, focusing these buttons does not make them the dialog's default, so
    // Return still goes to the confirm button.
    m_selectAll->setAutoDefault(false);
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        m_model.selectAll();
        refreshControls();
    });
    bar->addWidget(m_selectAll);
    m_deselectAll = new QPushButton(QString::fromUtf8(ImportSheetModel::deselectAllTitle));
    m_deselectAll->setObjectName(QStringLiteral("deselectAll"));
    m_deselectAll->setAutoDefault(false);
    connect(m_deselectAll, &QPushButton::clicked, this, [this] {
        m_model.deselectAll();
        refreshControls();
    });
    bar->addWidget(m_deselectAll);
    bar->addStretch(1);
    m_count = new TextLabel({}, Theme::TextStyle::caption, Theme::Tone::secondary);
    m_count->setObjectName(QStringLiteral("selectedCount"));
    bar->addWidget(m_count);
    column->addLayout(bar);

    auto* list = new ImportList;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(0);
    for (const Product& candidate : m_model.candidates()) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(10, 5, 10, 5);
        line->setSpacing(8);
        auto* box = new QCheckBox;
        box->setObjectName(QStringLiteral("candidate-") + candidate.id.toString(QUuid::WithoutBraces));
        // Added products get a disabled box; the model never selects them, so the box stays
        // unticked.
        const bool added = m_model.isAlreadyAdded(candidate.id);
        box->setEnabled(!added);
        // The id is captured by value for each row; refreshControls then brings the buttons, the
        // count and confirm up to date with the change.
        connect(box, &QCheckBox::toggled, this, [this, id = candidate.id](bool on) {
            m_model.setSelected(id, on);
            refreshControls();
        });
        line->addWidget(box);
        line->addWidget(new ProductBadge(candidate, 18));
        line->addWidget(new TextLabel(candidate.name, Theme::TextStyle::body));
        if (added)
            line->addWidget(new TextLabel(QString::fromUtf8(ImportSheetModel::alreadyAdded), Theme::TextStyle::body,
                                          Theme::Tone::secondary));
        line->addStretch(1);
        rows->addWidget(row);
        // Each id is paired with its box so refreshControls can set every box from the model
        // without searching the layout.
        m_boxes.append({candidate.id, box});
    }
    rows->addStretch(1);

    auto* scroll = new ScrollPane(list);
    // The viewport paints no background of its own, so the sheet shows around the list's rounded
    // frame.
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    // The first refresh ticks every eligible box, since the model starts with all of them
    // selected, and sets the count, e.g. "3 selected" for three new products.
    refreshControls();
}

void ImportSheet::refreshControls()
{
    for (const auto& [id, box] : std::as_const(m_boxes)) {
        // The blocker stops setChecked from emitting toggled, which would call setSelected and
        // refreshControls again from inside this loop.
        const QSignalBlocker quiet(box);
        box->setChecked(m_model.isSelected(id));
    }
    // The three bar pointers are set together, so a non-null m_selectAll means the other two exist
    // as well.
    if (m_selectAll) {
        m_selectAll->setEnabled(m_model.canSelectAll());
        m_deselectAll->setEnabled(m_model.canDeselectAll());
        m_count->setText(m_model.countText());
    }
    setConfirmDisabled(!m_model.canImport());
}

} // namespace Quillstar
