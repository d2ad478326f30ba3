/*
 * Builds one action's card. Its line holds a checkbox, a main button with the title, chips and a
 * notes preview, optional hand-off and post buttons, an edit button and a disclosure chevron.
 * Under the line come an optional status line and, when expanded, a details panel. What to show
 * comes from ActionRowContent. Each click goes to a Callbacks member, and the row keeps only a
 * copy of the action and an expanded flag that nothing here changes after construction.
 */
#include "action_row.h"

#include "action_row_content.h"
#include "kit/chip.h"
#include "kit/plain_button.h"
#include "kit/symbol.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

const QString completeLeadIn = QStringLiteral("Complete ");
const QString editText = QStringLiteral("Edit");
const QString editLeadIn = QStringLiteral("Edit ");
const QString editMenu = QStringLiteral("Edit\u2026");
const QString sendToTessarynMenu = QStringLiteral("Send to Tessaryn\u2026");
const QString postHelp = QStringLiteral("Turn this action into finished slide posts for several platforms");
const QString fromThisText = QStringLiteral("Make a Post from This");
const QString fromThisHelp = QStringLiteral("Turn this action into finished slide posts for social platforms");
const QString hideLeadIn = QStringLiteral("Hide");
const QString showLeadIn = QStringLiteral("Show");
const QString detailsFor = QStringLiteral(" details for ");
const QString draftLabel = QStringLiteral("Draft");
const QString copyText = QStringLiteral("Copy");
const QString copyDraftFor = QStringLiteral("Copy draft for ");
const QString postSymbol = QStringLiteral("rectangle.stack.badge.plus");

constexpr int detailsIndent = 28;
constexpr int statusIndent = 28;

// Red follows the palette; orange and grey are fixed colours that ignore it. The final return is
// reached only for a value outside the enum.
QColor dotColor(ActionRowContent::Dot dot, const QPalette& palette)
{
    switch (dot) {
    case ActionRowContent::Dot::red: return Theme::red(palette);
    case ActionRowContent::Dot::orange: return QColor::fromRgbF(1.0f, 0.58f, 0.0f);
    case ActionRowContent::Dot::grey: return QColor::fromRgbF(0.56f, 0.56f, 0.58f);
    }
    return {};
}

// Symbols the kit does not draw leave the button without an icon rather than an empty gap.
void setSymbol(QAbstractButton* button, const QString& symbol)
{
    if (Symbol::known(symbol))
        button->setIcon(Symbol::icon(symbol, Theme::Tone::accent));
}

// Auto-raise draws no frame until hover, and the text sits beside any icon setSymbol adds later.
QToolButton* borderless(const QString& text, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A chevron that points right while collapsed and down while expanded.
class Disclosure : public QToolButton {
public:
    Disclosure(bool expanded, QWidget* parent) : QToolButton(parent), m_expanded(expanded)
    {
        setAutoRaise(true);
        setFixedSize(22, 20);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The base draws the hover background first. The origin then moves to the centre, a 90 degree
    // turn points the chevron down when expanded, and the 12-pixel pixmap drawn at (-6, -6) lands
    // centred. It is fetched at the device pixel ratio so it stays sharp.
    void paintEvent(QPaintEvent* event) override
    {
        QToolButton::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(rect().center());
        if (m_expanded)
            painter.rotate(90);
        const QPixmap chevron = Symbol::pixmap(QStringLiteral("chevron.right"), 12, Theme::tone(palette(), Theme::Tone::secondary),
                                               devicePixelRatioF());
        painter.drawPixmap(QPointF(-6, -6), chevron);
    }

private:
    // Fixed at construction; a row in the other state gets a new Disclosure.
    bool m_expanded;
};

} // namespace

// m_hasDetails is worked out once here and decides the disclosure, the main button's help and what
// open() does.
ActionRow::ActionRow(const GrowthAction& action, bool expanded, Callbacks callbacks, Handoff handoff, QWidget* parent)
    : Card(12, parent), m_action(action), m_expanded(expanded), m_hasDetails(ActionRowContent::hasDetails(action)),
      m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("actionRow"));
    body()->setSpacing(12);

    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    line->setAlignment(Qt::AlignTop);
    body()->addLayout(line);

    m_checkbox = new QCheckBox(this);
    m_checkbox->setChecked(action.isComplete);
    m_checkbox->setAccessibleName(completeLeadIn + action.title);
    // The toggle callback is optional. The checkbox shows its new state at once, while m_action
    // keeps the old one.
    connect(m_checkbox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_callbacks.toggle)
            m_callbacks.toggle(on);
    });
    line->addWidget(m_checkbox, 0, Qt::AlignTop);

    m_main = new PlainButton(Qt::Vertical, this);
    m_main->setObjectName(QStringLiteral("actionRowMain"));
    m_main->content()->setSpacing(5);
    auto* title = new TextLabel(action.title, Theme::TextStyle::body,
                                action.isComplete ? Theme::Tone::secondary : Theme::Tone::primary, m_main);
    title->setWordWrap(true);
    if (action.isComplete) {
        QFont struck = title->font();
        struck.setStrikeOut(true);
        title->setFont(struck);
    }
    m_main->content()->addWidget(title);

    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    if (!action.channel.isEmpty())
        chips->addWidget(new Chip(action.channel, {}, m_main));
    if (const auto chip = ActionRowContent::priorityChip(action.priority))
        chips->addWidget(new Chip(chip->text, [dot = chip->dot](const QPalette& palette) { return dotColor(dot, palette); }, m_main));
    // dueText gives nothing for a complete action and completedText nothing for an unfinished one,
    // so at most one date label appears.
    for (const std::optional<QString>& date : {ActionRowContent::dueText(action), ActionRowContent::completedText(action)}) {
        if (date)
            chips->addWidget(new TextLabel(*date, Theme::TextStyle::caption, Theme::Tone::secondary, m_main));
    }
    // The stretch is always the last item, so a count above one means a chip or date was added.
    // Otherwise the unparented empty layout is deleted so it adds no spacing.
    chips->addStretch(1);
    if (chips->count() > 1)
        m_main->content()->addLayout(chips);
    else
        delete chips;

    const bool showDetails = m_expanded && m_hasDetails;
    // Non-empty notes always make hasDetails true, so the two-line preview appears exactly when
    // the row is collapsed.
    if (!showDetails && !action.notes.isEmpty()) {
        auto* preview = new TextLabel(action.notes, Theme::TextStyle::callout, Theme::Tone::secondary, m_main);
        preview->setWordWrap(true);
        preview->setMaximumLines(2);
        m_main->content()->addWidget(preview);
    }
    m_main->setToolTip(ActionRowContent::mainHelp(m_hasDetails, m_expanded));
    m_main->setAccessibleName(action.title);
    m_main->setAccessibleDescription(ActionRowContent::mainHint(m_hasDetails, m_expanded));
    connect(m_main, &QAbstractButton::clicked, this, &ActionRow::open);
    line->addWidget(m_main, 1);

    // The hand-off button needs the send callback. A missing status callback counts as no status,
    // which handoffButton reads as never handed over.
    if (m_callbacks.sendToTessaryn) {
        const std::optional<TessarynHandoffStatus> status =
            m_callbacks.tessarynStatus ? m_callbacks.tessarynStatus() : std::nullopt;
        if (const auto offer = ActionRowContent::handoffButton(action, handoff.delegatable, handoff.tessarynAvailable, status)) {
            auto* send = borderless(offer->text, this);
            send->setObjectName(QStringLiteral("handoffButton"));
            setSymbol(send, offer->symbol);
            send->setToolTip(offer->help);
            send->setAccessibleName(offer->accessibleName);
            connect(send, &QToolButton::clicked, this, [this] { m_callbacks.sendToTessaryn(); });
            line->addWidget(send, 0, Qt::AlignTop);
        }
    }

    if (ActionRowContent::offersPost(action)) {
        auto* post = borderless(ActionRowContent::postButtonText(action), this);
        post->setObjectName(QStringLiteral("postButton"));
        setSymbol(post, postSymbol);
        post->setToolTip(postHelp);
        post->setAccessibleName(ActionRowContent::postButtonName(action));
        connect(post, &QToolButton::clicked, this, [this] { m_callbacks.makePost(); });
        line->addWidget(post, 0, Qt::AlignTop);
    }

    // The edit button is present on every row, whatever the details.
    auto* edit = borderless(editText, this);
    edit->setObjectName(QStringLiteral("editButton"));
    edit->setAccessibleName(editLeadIn + action.title);
    connect(edit, &QToolButton::clicked, this, [this] { m_callbacks.edit(); });
    line->addWidget(edit, 0, Qt::AlignTop);

    // The chevron exists only with details, and clicking it runs open(), just as the main button
    // does.
    if (m_hasDetails) {
        auto* disclosure = new Disclosure(m_expanded, this);
        disclosure->setObjectName(QStringLiteral("disclosure"));
        disclosure->setAccessibleName((m_expanded ? hideLeadIn : showLeadIn) + detailsFor + action.title);
        connect(disclosure, &QToolButton::clicked, this, &ActionRow::open);
        line->addWidget(disclosure, 0, Qt::AlignTop);
    }

    // statusLine builds a widget parented to this row. It is indented 28 pixels and stretched
    // across the row.
    if (m_callbacks.statusLine) {
        auto* status = new QHBoxLayout;
        status->setContentsMargins(statusIndent, 0, 0, 0);
        status->addWidget(m_callbacks.statusLine(this), 1);
        body()->addLayout(status);
    }

    // Added to the body after the status line, so the details sit below it.
    if (showDetails)
        body()->addWidget(makeDetails());
}

// Builds the expanded panel in a fixed order: notes, the draft box with its copy button, the post
// offer, links, then history. Each section is skipped when it has nothing to show. The panel is
// parented to the row, so it is deleted with the row.
QWidget* ActionRow::makeDetails()
{
    auto* details = new QWidget(this);
    details->setObjectName(QStringLiteral("actionDetails"));
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(detailsIndent, 0, 0, 0);
    column->setSpacing(10);

    if (!m_action.notes.isEmpty()) {
        // Plain-text format shows any markup in the notes literally, and the notes stay selectable
        // for copying.
        auto* notes = new QLabel(m_action.notes, details);
        notes->setTextFormat(Qt::PlainText);
        notes->setWordWrap(true);
        notes->setTextInteractionFlags(Qt::TextSelectableByMouse);
        notes->setFont(Theme::font(Theme::TextStyle::callout));
        notes->setForegroundRole(QPalette::PlaceholderText);
        notes->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        column->addWidget(notes);
    }

    if (m_action.draft && !m_action.draft->isEmpty()) {
        auto* box = new QFrame(details);
        box->setObjectName(QStringLiteral("draftBox"));
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        box->setAutoFillBackground(true);
        // The fill is the palette's quaternary tone at half its own alpha, given as a function of
        // the palette.
        ThemeColours::set(box, {QPalette::Window}, [](const QPalette& palette) {
            QColor fill = Theme::tone(palette, Theme::Tone::quaternary);
            fill.setAlphaF(fill.alphaF() * 0.5f);
            return fill;
        });
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(10, 10, 10, 10);
        boxColumn->setSpacing(8);
        auto* top = new QHBoxLayout;
        auto* label = new TextLabel(draftLabel, Theme::TextStyle::caption, Theme::Tone::secondary, box);
        label->setWeight(QFont::DemiBold);
        top->addWidget(label);
        top->addStretch(1);
        auto* copy = borderless(copyText, box);
        setSymbol(copy, QStringLiteral("doc.on.doc"));
        copy->setObjectName(QStringLiteral("copyDraft"));
        copy->setAccessibleName(copyDraftFor + m_action.title);
        // The draft text is captured by value, so Copy hands over the text as it was when the row
        // was built.
        const QString draft = *m_action.draft;
        connect(copy, &QToolButton::clicked, this, [this, draft] { m_callbacks.copy(draft); });
        top->addWidget(copy);
        boxColumn->addLayout(top);
        auto* text = new QLabel(draft, box);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setFont(Theme::font(Theme::TextStyle::callout));
        text->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        boxColumn->addWidget(text);
        column->addWidget(box);
    }

    // Offered only for an unfinished action that the row's line does not already offer a post for.
    if (ActionRowContent::offersPostFromDetails(m_action)) {
        auto* fromThis = borderless(fromThisText, details);
        fromThis->setObjectName(QStringLiteral("postFromThis"));
        setSymbol(fromThis, postSymbol);
        fromThis->setToolTip(fromThisHelp);
        connect(fromThis, &QToolButton::clicked, this, [this] { m_callbacks.makePost(); });
        column->addWidget(fromThis, 0, Qt::AlignLeft);
    }

    if (const QList<ActionRowContent::Link> links = ActionRowContent::links(m_action); !links.isEmpty()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        for (const ActionRowContent::Link& link : links) {
            auto* button = borderless(link.label, details);
            button->setObjectName(QStringLiteral("link"));
            button->setToolTip(link.url);
            button->setFont(Theme::font(Theme::TextStyle::callout));
            ThemeColours::set(button, {QPalette::ButtonText}, Theme::link);
            // Parsed once here in strict mode and captured. links() has already dropped any URL
            // that fails a strict-mode parse.
            const QUrl url(link.url, QUrl::StrictMode);
            connect(button, &QToolButton::clicked, this, [this, url] { m_callbacks.openLink(url); });
            row->addWidget(button);
        }
        row->addStretch(1);
        column->addLayout(row);
    }

    // One caption per history event, in stored order; an absent history adds nothing.
    for (const QString& line : ActionRowContent::historyLines(m_action)) {
        auto* event = new TextLabel(line, Theme::TextStyle::caption, Theme::Tone::secondary, details);
        column->addWidget(event);
    }
    return details;
}

// With details, asks the owner to flip the expanded state, and the row does not redraw itself.
// Without details, opens the editor instead, as the main button's help text promises.
void ActionRow::open()
{
    if (m_hasDetails)
        m_callbacks.setExpanded(!m_expanded);
    else
        m_callbacks.edit();
}

// Returns a new menu parented to `parent`; the caller decides when it is deleted. The send entry
// needs the send callback and an unfinished action. The post and edit entries are always added.
QMenu* ActionRow::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    if (m_callbacks.sendToTessaryn && !m_action.isComplete) {
        const std::optional<TessarynHandoffStatus> status =
            m_callbacks.tessarynStatus ? m_callbacks.tessarynStatus() : std::nullopt;
        // After a failed match the user may send again.
        if (!status || *status == TessarynHandoffStatus::unmatched)
            menu->addAction(sendToTessarynMenu, this, [this] { m_callbacks.sendToTessaryn(); });
    }
    menu->addAction(ActionRowContent::postMenuText(m_action), this, [this] { m_callbacks.makePost(); });
    menu->addAction(editMenu, this, [this] { m_callbacks.edit(); });
    return menu;
}

void ActionRow::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu(this);
    // popup() returns at once, so the menu is freed by Qt when it closes rather than here.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace Quillstar
