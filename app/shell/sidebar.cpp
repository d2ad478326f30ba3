/*
 * Builds the sidebar: a toolbar with settings and an add menu, a list of rows drawn by a custom
 * delegate, and a feedback button pinned below. The list's model is rebuilt from the product and
 * action stores as an overview row, a heading, one row per product with its open-action count, and
 * an add row, each tagged with its kind in kindRole. The chosen row is held in m_selection, with
 * none meaning the overview. applySelection mirrors it into the view with m_applying set, so
 * chosen reports only the user's choices through the optional callbacks.
 */
#include "sidebar.h"

#include "overview_figures.h"
#include "data/action_store.h"
#include "data/product_store.h"
#include "kit/plain_button.h"
#include "kit/product_badge.h"
#include "kit/symbol.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

constexpr int rowHeight = 30;
constexpr int headerHeight = 34;
constexpr int badgeSize = 18;
constexpr int sideMargin = 10;

Sidebar::RowKind kindOf(const QModelIndex& index)
{
    return Sidebar::RowKind(index.data(Sidebar::kindRole).toInt());
}

// Draws the rows the way a sidebar of a desktop application looks: rounded
// selection, a small icon, the title and a count capsule at the right end.
class SidebarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // Headings get 34 pixels to leave room above their bottom-aligned text; other rows get 30.
        return {100, kindOf(index) == Sidebar::RowKind::header ? headerHeight : rowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPalette& palette = option.palette;
        // The row is inset 6 pixels at each side and 1 at top and bottom, so fills of neighbouring
        // rows never touch.
        const QRect row = option.rect.adjusted(sideMargin - 4, 1, -(sideMargin - 4), -1);
        const Sidebar::RowKind kind = kindOf(index);
        const bool selected = option.state & QStyle::State_Selected;
        // Headings never show hover, as they are no choice.
        const bool hovered = (option.state & QStyle::State_MouseOver) && kind != Sidebar::RowKind::header;

        if (selected || hovered) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(selected ? Theme::selectedRowFill(palette) : Theme::tone(palette, Theme::Tone::quaternary));
            painter->drawRoundedRect(QRectF(row), 6, 6);
        }

        if (kind == Sidebar::RowKind::header) {
            // The heading is no choice, and the view hands such rows the
            // disabled colours; a heading is read like any other text.
            QPalette heading = option.widget ? option.widget->palette() : palette;
            heading.setCurrentColorGroup(option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive);
            painter->setFont(Theme::font(Theme::TextStyle::caption, QFont::DemiBold));
            painter->setPen(Theme::tone(heading, Theme::Tone::secondary));
            // Heading text is bottom-aligned 6 pixels up, so it sits close to the rows it
            // introduces.
            const QRect text = option.rect.adjusted(sideMargin + 4, 0, -sideMargin, -6);
            painter->drawText(text, Qt::AlignLeft | Qt::AlignBottom, index.data(Qt::DisplayRole).toString());
            painter->restore();
            return;
        }

        // The add row's title is muted; every other row uses the primary tone.
        const Theme::Tone tone = kind == Sidebar::RowKind::addProduct ? Theme::Tone::secondary : Theme::Tone::primary;
        int x = row.left() + 8;
        // The icon is centred vertically, nudged 1 pixel down.
        const QRect iconRect(x, row.center().y() - badgeSize / 2 + 1, badgeSize, badgeSize);
        if (kind == Sidebar::RowKind::product) {
            painter->drawPixmap(iconRect, index.data(Sidebar::badgeRole).value<QPixmap>());
        } else {
            const QString symbol = kind == Sidebar::RowKind::overview ? QStringLiteral("square.grid.2x2") : QStringLiteral("plus.circle");
            const Theme::Tone symbolTone = kind == Sidebar::RowKind::overview ? Theme::Tone::accent : Theme::Tone::secondary;
            // Symbols are drawn 2 pixels smaller than a badge, centred in the same square.
            painter->drawPixmap(iconRect.adjusted(1, 1, -1, -1),
                                Symbol::pixmap(symbol, badgeSize - 2, Theme::tone(palette, symbolTone), painter->device()->devicePixelRatioF()));
        }
        x += badgeSize + 8;

        int right = row.right() - 8;
        const int count = index.data(Sidebar::openCountRole).toInt();
        if (kind == Sidebar::RowKind::product && count > 0) {
            const QFont font = Theme::font(Theme::TextStyle::caption, QFont::DemiBold);
            const QString text = QLocale().toString(count);
            // Capsule width is the count's text plus 12, at least 20: a 9-pixel digit gives 21,
            // and the capsule ends at the row's inner right edge.
            const int width = qMax(QFontMetrics(font).horizontalAdvance(text) + 12, 20);
            const int height = QFontMetrics(font).height() + 2;
            const QRectF capsule(right - width + 1, row.center().y() - height / 2.0 + 0.5, width, height);
            painter->setPen(Qt::NoPen);
            painter->setBrush(Theme::tone(palette, Theme::Tone::quaternary));
            painter->drawRoundedRect(capsule, height / 2.0, height / 2.0);
            painter->setFont(font);
            painter->setPen(Theme::tone(palette, Theme::Tone::secondary));
            painter->drawText(capsule, Qt::AlignCenter, text);
            // The title's area ends 6 pixels before the capsule, so long names elide rather than
            // run under it.
            right -= width + 6;
        }

        const QFont font = Theme::font(Theme::TextStyle::body, selected ? QFont::Medium : QFont::Normal);
        painter->setFont(font);
        painter->setPen(Theme::tone(palette, tone));
        const QRect textRect(x, row.top(), right - x, row.height());
        // Titles longer than the space end in an ellipsis; with no capsule the title may run to 8
        // pixels from the edge.
        const QString title = QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width());
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, title);
        painter->restore();
    }
};

// A product's row draws its badge when the list first asks for it: the list
// paints the rows in view, and a badge with an icon decodes a picture. It
// draws it again once the appearance has changed the sidebar's palette.
class ProductRow : public QStandardItem {
public:
    ProductRow(const Product& product, const QWidget* sidebar, qreal ratio)
        : QStandardItem(product.name), m_product(product), m_sidebar(sidebar), m_ratio(ratio)
    {
    }

    QVariant data(int role) const override
    {
        if (role != Sidebar::badgeRole)
            return QStandardItem::data(role);
        // The sidebar is held through a QPointer, so a badge asked for after the sidebar is gone
        // is drawn with the application palette.
        const QPalette palette = m_sidebar ? m_sidebar->palette() : QApplication::palette();
        // A badge is drawn on first request and again only when the palette differs from the one
        // it was drawn for.
        if (!m_badge || palette != m_palette) {
            m_badge = ProductBadge::pixmap(m_product, badgeSize, palette, m_ratio);
            m_palette = palette;
        }
        return *m_badge;
    }

private:
    Product m_product;
    QPointer<const QWidget> m_sidebar;
    // Device pixel ratio taken when the row was built, so the badge matches the screen at that
    // time.
    qreal m_ratio;
    mutable QPalette m_palette;
    mutable std::optional<QPixmap> m_badge;
};

QToolButton* toolButton(const QString& symbol, const QString& title, const QString& help)
{
    // Auto-raise buttons draw no frame until hovered; all share the 30 by 28 size and a
    // secondary-tone icon.
    auto* button = new QToolButton;
    button->setIcon(Symbol::icon(symbol, Theme::Tone::secondary));
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    button->setText(title);
    button->setToolTip(help);
    button->setAccessibleName(title);
    button->setFixedSize(30, 28);
    return button;
}

} // namespace

Sidebar::Sidebar(ProductStore& products, ActionStore& actions, QWidget* parent)
    : QWidget(parent), m_products(products), m_actions(actions)
{
    setAutoFillBackground(false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The sidebar's toolbar: settings, and a menu for adding products.
    auto* toolbar = new QHBoxLayout;
    toolbar->setContentsMargins(sideMargin, 8, sideMargin, 4);
    toolbar->setSpacing(2);
    toolbar->addStretch(1);
    QToolButton* settings = toolButton(QStringLiteral("gearshape"), QString::fromUtf8(settingsTitle), QString::fromUtf8(settingsHelp));
    settings->setObjectName(QStringLiteral("settings"));
    // call skips an unset callback, so buttons do nothing until their owner assigns one.
    connect(settings, &QToolButton::clicked, this, [this] { call(onOpenSettings); });
    toolbar->addWidget(settings);
    QToolButton* add = toolButton(QStringLiteral("plus"), QString::fromUtf8(addProductTitle), QString::fromUtf8(addProductHelp));
    add->setObjectName(QStringLiteral("addMenu"));
    // The menu opens on press, and the stylesheet hides the arrow the menu would otherwise add.
    add->setPopupMode(QToolButton::InstantPopup);
    ThemeColours::setStyleSheet(add, QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* addMenu = new QMenu(add);
    connect(addMenu->addAction(QString::fromUtf8(newProductTitle)), &QAction::triggered, this, [this] { call(onNewProduct); });
    connect(addMenu->addAction(QString::fromUtf8(importTitle)), &QAction::triggered, this, [this] { call(onImport); });
    add->setMenu(addMenu);
    toolbar->addWidget(add);
    column->addLayout(toolbar);

    m_model = new QStandardItemModel(this);
    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("sidebarList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new SidebarDelegate(m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    ThemeColours::setStyleSheet(m_list, QStringLiteral("QListView { background: transparent; outline: 0; }"));
    // Selecting a row is a choice; clicking or activating matters only for the add row, which
    // cannot be selected.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &Sidebar::chosen);
    connect(m_list, &QListView::clicked, this, &Sidebar::activated);
    connect(m_list, &QListView::activated, this, &Sidebar::activated);
    // The custom policy sends right-clicks to showContextMenu rather than to any default menu.
    connect(m_list, &QListView::customContextMenuRequested, this, &Sidebar::showContextMenu);
    // Only the left button chooses: the right one opens a row's menu and
    // leaves the selection where it is.
    m_list->viewport()->installEventFilter(this);
    column->addWidget(m_list, 1);

    // Pinned below the list, so it stays in reach however long the list grows.
    auto* feedback = new PlainButton;
    feedback->setObjectName(QStringLiteral("feedback"));
    feedback->setHoverBackground(true);
    feedback->setText(QString::fromUtf8(feedbackTitle));
    feedback->setToolTip(QString::fromUtf8(feedbackHelp));
    feedback->setAccessibleName(QString::fromUtf8(feedbackTitle));
    feedback->content()->setContentsMargins(18, 8, 18, 8);
    feedback->content()->setSpacing(8);
    feedback->content()->addWidget(new SymbolView(QStringLiteral("bubble.left"), 16, Theme::Tone::secondary));
    feedback->content()->addWidget(new TextLabel(QString::fromUtf8(feedbackTitle), Theme::TextStyle::body, Theme::Tone::secondary), 1);
    connect(feedback, &PlainButton::clicked, this, [this] { call(onFeedback); });
    column->addWidget(feedback);

    // Store changes schedule a rebuild through m_rebuild rather than rebuilding inside the store's
    // signal.
    connect(&m_products, &ProductStore::changed, this, [this] { m_rebuild.schedule(); });
    connect(&m_actions, &ActionStore::changed, this, [this] { m_rebuild.schedule(); });
    setMinimumWidth(200);
    // The first build is immediate so the list is filled before the sidebar is shown.
    rebuild();
}

void Sidebar::call(const std::function<void()>& callback)
{
    if (callback)
        callback();
}

void Sidebar::setSelection(std::optional<QUuid> productID)
{
    m_selection = productID;
    applySelection();
}

void Sidebar::rebuild()
{
    // m_applying is set through the whole rebuild: clearing the model drops the selection, and
    // that must not reach the callbacks as a choice.
    m_applying = true;
    m_model->clear();
    auto* overview = new QStandardItem(QString::fromUtf8(overviewTitle));
    overview->setData(int(RowKind::overview), kindRole);
    overview->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_model->appendRow(overview);

    auto* header = new QStandardItem(QString::fromUtf8(productsTitle));
    header->setData(int(RowKind::header), kindRole);
    // The heading has no flags, so it is neither enabled nor selectable; the add row below is
    // enabled but not selectable.
    header->setFlags(Qt::NoItemFlags);
    m_model->appendRow(header);

    const auto counts = OverviewFigures::productCounts(m_actions.actions());
    const qreal ratio = devicePixelRatioF();
    for (const Product& product : m_products.products()) {
        const int open = counts.value(product.id).open;
        auto* item = new ProductRow(product, this, ratio);
        item->setData(int(RowKind::product), kindRole);
        item->setData(product.id, productIDRole);
        item->setData(open, openCountRole);
        // Screen readers hear the open count after the name, as in Notes, 3; with none open only
        // the name.
        item->setData(open > 0 ? QStringLiteral("%1, %2").arg(product.name, QLocale().toString(open)) : product.name,
                      Qt::AccessibleTextRole);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_model->appendRow(item);
    }

    auto* add = new QStandardItem(QString::fromUtf8(addProductTitle));
    add->setData(int(RowKind::addProduct), kindRole);
    add->setData(QString::fromUtf8(addProductHelp), Qt::ToolTipRole);
    add->setFlags(Qt::ItemIsEnabled);
    m_model->appendRow(add);
    m_applying = false;
    // The selection is reapplied to the fresh rows; a selected product no longer in the store
    // leaves no row selected.
    applySelection();
}

void Sidebar::applySelection()
{
    m_applying = true;
    QModelIndex target;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QModelIndex index = m_model->index(row, 0);
        const RowKind kind = kindOf(index);
        // No selection means the overview row; otherwise the product row whose id matches.
        if ((!m_selection && kind == RowKind::overview)
            || (m_selection && kind == RowKind::product && index.data(productIDRole).toUuid() == *m_selection)) {
            target = index;
            break;
        }
    }
    if (target.isValid())
        m_list->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    else
        m_list->selectionModel()->clearSelection();
    m_applying = false;
}

void Sidebar::chosen()
{
    if (m_applying)
        return;
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        // A click on the header or the add row chooses nothing: keep the chosen row.
        QMetaObject::invokeMethod(this, &Sidebar::applySelection, Qt::QueuedConnection);
        return;
    }
    const QModelIndex index = selected.first();
    if (kindOf(index) == RowKind::overview) {
        // Choosing the overview sets the selection to none before reporting, so a later rebuild
        // keeps the overview chosen.
        m_selection = std::nullopt;
        call(onSelectOverview);
    } else if (kindOf(index) == RowKind::product) {
        const QUuid id = index.data(productIDRole).toUuid();
        m_selection = id;
        if (onSelectProduct)
            onSelectProduct(id);
    }
}

void Sidebar::activated(const QModelIndex& index)
{
    // Only the add row acts on click or activation; the others act through selection.
    if (kindOf(index) == RowKind::addProduct)
        call(onNewProduct);
}

void Sidebar::showContextMenu(const QPoint& position)
{
    const QModelIndex index = m_list->indexAt(position);
    if (!index.isValid() || kindOf(index) != RowKind::product)
        return;
    const QUuid id = index.data(productIDRole).toUuid();
    std::optional<Product> product;
    // The product is looked up again in the store by id, so the menu acts on its current data and
    // shows nothing if it is gone.
    for (const Product& candidate : m_products.products()) {
        if (candidate.id == id) {
            product = candidate;
            break;
        }
    }
    if (!product)
        return;
    auto* menu = new QMenu(this);
    // The menu deletes itself once closed; the actions capture a copy of the product.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QString::fromUtf8(editProductTitle)), &QAction::triggered, this, [this, product = *product] {
        if (onEditProduct)
            onEditProduct(product);
    });
    menu->addSeparator();
    connect(menu->addAction(QString::fromUtf8(deleteProductTitle)), &QAction::triggered, this, [this, product = *product] {
        if (onDeleteProduct)
            onDeleteProduct(product);
    });
    menu->popup(m_list->viewport()->mapToGlobal(position));
}

bool Sidebar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // Returning true consumes presses, releases and double clicks of any button but the
            // left, so they never reach the view's selection handling.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return true;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Sidebar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Fills the sidebar background and draws its right edge, the hairline beside the splitter
    // handle.
    painter.fillRect(rect(), Theme::sidebarBackground(palette()));
    painter.setPen(Theme::separator(palette()));
    painter.drawLine(rect().topRight(), rect().bottomRight());
}

void Sidebar::changeEvent(QEvent* event)
{
    // Badges are drawn for the palette: draw them again for a new one.
    if (event->type() == QEvent::PaletteChange)
        m_rebuild.schedule();
    QWidget::changeEvent(event);
}

} // namespace Quillstar
