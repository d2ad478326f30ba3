/*
 * Builds the send dialog as two stacked pages: a form made from the kit's sheet frame, and a
 * teaser shown while the companion is unavailable. rebuild() picks the page from the model, gives
 * the dialog that page's fixed height and, for the form, recreates its content from scratch. The
 * store's availability and product signals call rebuild, and so does each non-spontaneous show, so
 * the content follows the store's current state. Confirm passes the model's chosen product to the
 * send callback. The teaser's buttons only close the dialog, one of them after opening the website
 * if that callback is set.
 */
#include "tessaryn_send_sheet.h"

#include "companion/tessaryn_handoff_store.h"
#include "kit/divider.h"
#include "kit/form_row.h"
#include "kit/form_section.h"
#include "kit/prominent_button.h"
#include "kit/sheet_scaffold.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

using Model = TessarynSendSheetModel;

// A line of text led by a symbol.
QWidget* symbolLabel(const QString& symbol, const QString& text, Theme::TextStyle style, Theme::Tone tone, int size)
{
    // The label takes the stretch, so long text wraps beside a fixed-size symbol.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(new SymbolView(symbol, size, tone), 0, Qt::AlignVCenter);
    auto* label = new TextLabel(text, style, tone);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    return row;
}

TextLabel* paragraph(const QString& text, Theme::TextStyle style, Theme::Tone tone = Theme::Tone::primary)
{
    auto* label = new TextLabel(text, style, tone);
    label->setWordWrap(true);
    return label;
}

QWidget* teaserPage(const TessarynSendSheetModel& model, QDialog* sheet, const std::function<void()>& openWebsite)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* block = new QVBoxLayout;
    block->setContentsMargins(24, 24, 24, 24);
    block->setSpacing(14);
    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(8);
    titleRow->addWidget(new SymbolView(QStringLiteral("sparkles"), 22, Theme::Tone::accent));
    auto* titleText = new TextLabel(QString::fromUtf8(Model::teaserTitle), Theme::TextStyle::title2);
    titleText->setWeight(QFont::Bold);
    titleRow->addWidget(titleText, 1);
    block->addWidget(title);
    auto* quoted = paragraph(model.quotedTitle(), Theme::TextStyle::headline);
    quoted->setWeight(QFont::DemiBold);
    block->addWidget(quoted);
    block->addWidget(paragraph(model.teaserText(), Theme::TextStyle::body));

    // These symbols pair by index with Model::teaserPoints, and the loop reads symbols[i] for
    // every point, so both arrays must keep the same length (three each).
    static const char* const symbols[] = {"arrow.up.forward.app", "calendar", "gift"};
    auto* points = new QVBoxLayout;
    points->setSpacing(6);
    for (std::size_t i = 0; i < std::size(Model::teaserPoints); ++i)
        points->addWidget(symbolLabel(QString::fromLatin1(symbols[i]), QString::fromUtf8(Model::teaserPoints[i]),
                                      Theme::TextStyle::callout, Theme::Tone::secondary, 14));
    block->addLayout(points);
    block->addWidget(paragraph(QString::fromUtf8(Model::teaserFootnote), Theme::TextStyle::caption, Theme::Tone::secondary));
    column->addLayout(block);
    // The stretch pushes the divider and the button bar to the bottom of the fixed-height page.
    column->addStretch(1);
    column->addWidget(new Divider);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 16, 16, 16);
    bar->setSpacing(8);
    bar->addStretch(1);
    auto* decline = new QPushButton(QString::fromUtf8(Model::declineTitle));
    decline->setObjectName(QStringLiteral("declineButton"));
    // Not auto-default, so Return triggers only the learn button.
    decline->setAutoDefault(false);
    QObject::connect(decline, &QPushButton::clicked, sheet, &QDialog::reject);
    bar->addWidget(decline);
    auto* learn = new ProminentButton(QString::fromUtf8(Model::learnTitle));
    learn->setObjectName(QStringLiteral("learnButton"));
    learn->setDefault(true);
    // The website callback may be empty. The dialog is rejected either way, so learning more never
    // produces an accepted result.
    QObject::connect(learn, &QPushButton::clicked, sheet, [sheet, openWebsite] {
        if (openWebsite)
            openWebsite();
        sheet->reject();
    });
    bar->addWidget(learn);
    column->addLayout(bar);
    return page;
}

} // namespace

TessarynSendSheet::TessarynSendSheet(const GrowthAction& action, const Product& product, TessarynHandoffStore& handoffs,
                                     std::function<void(const TessarynProduct&)> send,
                                     std::function<void()> openWebsite, QWidget* parent)
    : QDialog(parent)
    , m_model(action, product, handoffs)
    , m_handoffs(handoffs)
    , m_send(std::move(send))
    , m_openWebsite(std::move(openWebsite))
    , m_actionTitle(action.title)
{
    setWindowTitle(QString::fromUtf8(Model::title));
    m_pages = new QStackedLayout(this);
    m_pages->setContentsMargins(0, 0, 0, 0);

    // The form is the kit's sheet frame, embedded as a page of this sheet;
    // its "Cancel" closes this sheet.
    m_form = new SheetScaffold(QString::fromUtf8(Model::title), width, formHeight, QString::fromUtf8(Model::confirmTitle));
    // Setting the plain Widget flag makes the scaffold an ordinary child inside the stack rather
    // than a window of its own.
    m_form->setWindowFlags(Qt::Widget);
    m_form->setObjectName(QStringLiteral("sendForm"));
    // The scaffold's own cancel rejects the scaffold, and that rejection is forwarded so this
    // dialog closes too.
    connect(m_form, &QDialog::rejected, this, &QDialog::reject);
    // Does nothing when no product is chosen or no send callback was given. Closing the dialog is
    // left to the caller.
    m_form->setOnConfirm([this] {
        if (const auto target = m_model.chosen(); target && m_send)
            m_send(*target);
    });
    m_pages->addWidget(m_form);
    m_teaser = teaserPage(m_model, this, m_openWebsite);
    m_teaser->setObjectName(QStringLiteral("teaser"));
    m_pages->addWidget(m_teaser);

    connect(&m_handoffs, &TessarynHandoffStore::availabilityChanged, this, &TessarynSendSheet::rebuild);
    connect(&m_handoffs, &TessarynHandoffStore::productsChanged, this, &TessarynSendSheet::rebuild);
    // Builds the first page before the dialog is shown. showEvent builds it again after refreshing
    // the store.
    rebuild();
}

void TessarynSendSheet::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system. Only shows requested by the program refresh
    // the store and possibly replace the user's choice.
    if (!event->spontaneous()) {
        // shown() refreshes the store and may preselect a product, so the rebuild that follows
        // sees both.
        m_model.shown();
        rebuild();
    }
    QDialog::showEvent(event);
}

void TessarynSendSheet::rebuild()
{
    const bool teaser = m_model.showsTeaser();
    m_pages->setCurrentWidget(teaser ? m_teaser : static_cast<QWidget*>(m_form));
    // Each page has a fixed size: 520 by 400 for the teaser and 520 by 440 for the form.
    setFixedSize(width, teaser ? teaserHeight : formHeight);
    // Only the form is refilled. The teaser's text depends only on the action and product fixed at
    // construction.
    if (!teaser)
        fillForm();
}

void TessarynSendSheet::fillForm()
{
    // On the first call the pointer is null and delete does nothing. On later calls the old
    // content is deleted before its replacement is added.
    delete m_formContent;
    m_formContent = new QWidget;
    auto* column = new QVBoxLayout(m_formContent);
    column->setContentsMargins(20, 8, 20, 8);
    column->setSpacing(12);

    auto* intro = new FormSection;
    auto* introText = new QWidget;
    auto* introColumn = new QVBoxLayout(introText);
    introColumn->setContentsMargins(0, 0, 0, 0);
    introColumn->setSpacing(4);
    auto* title = paragraph(m_actionTitle, Theme::TextStyle::headline);
    title->setWeight(QFont::DemiBold);
    introColumn->addWidget(title);
    introColumn->addWidget(paragraph(QString::fromUtf8(Model::explanation), Theme::TextStyle::callout, Theme::Tone::secondary));
    intro->addRow(introText);
    column->addWidget(intro);

    auto* section = new FormSection(QString::fromUtf8(Model::productHeader));
    section->setObjectName(QStringLiteral("productSection"));
    switch (m_model.productSection()) {
    case Model::ProductSection::matched: {
        // matched() is non-empty here, because productSection() just chose matched from the same
        // store state.
        auto* value = new TextLabel(m_model.matched()->name, Theme::TextStyle::body, Theme::Tone::secondary);
        value->setObjectName(QStringLiteral("matchedProduct"));
        section->addRow(QString::fromUtf8(Model::productLabel), value);
        break;
    }
    case Model::ProductSection::picker: {
        auto* picker = new QComboBox;
        picker->setObjectName(QStringLiteral("productPicker"));
        picker->setFixedWidth(FormRow::controlWidth);
        // The placeholder sits at index 0 with no data, so index 0 always means no choice.
        picker->addItem(QString::fromUtf8(Model::noChoice));
        for (const TessarynProduct& candidate : m_handoffs.products()) {
            picker->addItem(candidate.name, candidate.id);
            // Keeps a preselected or earlier choice selected across rebuilds. If that id is no
            // longer offered, the placeholder stays current.
            if (m_model.choice() == candidate.id)
                picker->setCurrentIndex(picker->count() - 1);
        }
        // Connected only after the items are filled, so the setCurrentIndex calls above do not
        // trigger it.
        connect(picker, &QComboBox::currentIndexChanged, this, [this, picker](int index) {
            // Any index other than 0 takes the UUID stored as that item's data.
            m_model.setChoice(index > 0 ? std::optional(picker->itemData(index).toUuid()) : std::nullopt);
            // Confirm is enabled only while the choice resolves to a product that is still in the
            // store.
            m_form->setConfirmDisabled(!m_model.canSend());
        });
        section->addRow(QString::fromUtf8(Model::productLabel), picker);
        section->addFooter(m_model.pickerHint());
        break;
    }
    case Model::ProductSection::noProducts: {
        auto* text = paragraph(m_model.noProductsText(), Theme::TextStyle::body, Theme::Tone::secondary);
        text->setObjectName(QStringLiteral("noProducts"));
        section->addRow(text);
        break;
    }
    }
    column->addWidget(section);
    // Lined up with the sections' own text.
    auto* footnote = new QHBoxLayout;
    footnote->setContentsMargins(14, 0, 14, 0);
    footnote->addWidget(paragraph(QString::fromUtf8(Model::footnote), Theme::TextStyle::caption, Theme::Tone::secondary));
    column->addLayout(footnote);
    column->addStretch(1);
    m_form->content()->addWidget(m_formContent);
    // Recomputed on every fill, because the store's products, and with them chosen(), may have
    // changed.
    m_form->setConfirmDisabled(!m_model.canSend());
}

} // namespace Quillstar
