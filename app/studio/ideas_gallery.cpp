/*
 * Shows the studio's ideas step as one of two pages in a stacked layout: an invitation with
 * buttons to start blank or to ask the studio for ideas, or a scrolling gallery of idea cards. The
 * constructor builds both pages once and then calls refresh, which is called again whenever the
 * studio's post, preview platform or drafting state may have changed. refresh picks the page from
 * whether the post has any concepts. It rebuilds the gallery only when a key made of the platform,
 * the drafting flag and the ideas' ids has changed. Each card's actions reach the studio through
 * queued calls, so they run after the card's click handler has returned.
 */
#include "ideas_gallery.h"

#include "idea_card.h"
#include "post_studio.h"
#include "studio_widgets.h"

#include "kit/activity_indicator.h"
#include "kit/adaptive_grid_layout.h"
#include "kit/prominent_button.h"
#include "kit/scroll_pane.h"
#include "kit/symbol_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// Passed to the adaptive grid as the smallest width a card may take.
constexpr int cardMinimumWidth = 280;

// The product name sits mid-sentence, so the invitation is built as one string around it.
QString invitation(const QString& productName)
{
    return QStringLiteral("Quillstar proposes three different posts, each designed to stop the scroll and lead people to ") + productName
           + QStringLiteral(", built from your product's details, audience and research. Use one, ask for more like one, or turn one "
                            "down and say why. Later ideas follow your taste.");
}

} // namespace

IdeasGallery::IdeasGallery(PostStudio& studio, QWidget* parent) : QWidget(parent), m_studio(studio)
{
    using namespace StudioWidgets;
    // Page 0 is the invitation and page 1 the gallery; refresh switches between them by these
    // indices, so the order of the two addWidget calls below matters.
    m_pages = new QStackedLayout(this);

    m_empty = new QWidget;
    auto* empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(30, 30, 30, 30);
    empty->setSpacing(14);
    empty->addStretch(1);
    auto* symbol = new SymbolView(QStringLiteral("sparkles.rectangle.stack"), 40);
    empty->addWidget(symbol, 0, Qt::AlignHCenter);
    empty->addWidget(label(QString::fromUtf8(emptyTitle), Theme::TextStyle::title2, Theme::Tone::primary, QFont::Bold), 0, Qt::AlignHCenter);
    // The product name is read once here, so the invitation keeps the name the studio had when the
    // gallery was made; refresh never rewrites this label.
    auto* text = label(invitation(m_studio.product().name), Theme::TextStyle::body, Theme::Tone::secondary);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    text->setMaximumWidth(520);
    empty->addWidget(text, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_startBlank = new QPushButton(QStringLiteral("Start from Scratch"));
    m_getIdeas = new ProminentButton(QStringLiteral("Get Ideas"));
    m_getIdeas->setIcon(icon(QStringLiteral("sparkles")));
    buttons->addWidget(m_startBlank);
    buttons->addWidget(m_getIdeas);
    buttons->addStretch(1);
    empty->addLayout(buttons);
    empty->addStretch(1);
    m_pages->addWidget(m_empty);

    m_gallery = new QWidget;
    m_galleryColumn = new QVBoxLayout(m_gallery);
    m_galleryColumn->setContentsMargins(20, 20, 20, 20);
    m_galleryColumn->setSpacing(14);
    // The gallery column sits inside a scroll pane, so many cards scroll rather than stretch the
    // page; refresh fills m_galleryColumn.
    m_pages->addWidget(new ScrollPane(m_gallery));

    // Starting blank only switches the studio to edit mode and leaves the post as it is.
    connect(m_startBlank, &QPushButton::clicked, this, [this] { m_studio.setMode(StudioMode::edit); });
    // askForIdeas only raises the studio's confirmation request; no ideas are fetched from here.
    connect(m_getIdeas, &QPushButton::clicked, this, [this] { m_studio.askForIdeas(); });
    // Sets the button and the page for the studio's state at the time the gallery is made.
    refresh();
}

void IdeasGallery::refresh()
{
    using namespace StudioWidgets;
    const SocialPost& post = m_studio.post();
    const bool generating = m_studio.drafting();
    // While the studio is drafting, the button is disabled and shows an ellipsis, so a second
    // request cannot be started from here.
    m_getIdeas->setEnabled(!generating);
    m_getIdeas->setText(generating ? QStringLiteral("…") : QStringLiteral("Get Ideas"));
    // With no concepts the invitation is shown and the gallery is left as it was, with m_shownKey
    // unchanged; if the same ideas come back later, the key matches and the old cards are shown
    // without a rebuild.
    if (post.concepts.isEmpty()) {
        m_pages->setCurrentIndex(0);
        return;
    }
    m_pages->setCurrentIndex(1);

    // The cards are drawn again only when what they show changes.
    const SocialPlatform platform = m_studio.previewPlatform();
    // The key is the platform id, "+" while drafting or "-" otherwise, then each idea's id in
    // order. Adding, removing or reordering an idea, switching platform, or starting or ending
    // drafting gives a new key; an edit to an idea that keeps its id does not.
    QString key = platform.id + (generating ? u"+"_qs : u"-"_qs);
    for (const PostConcept& idea : post.concepts)
        key += QSCore::uuidText(idea.id);
    if (key == m_shownKey)
        return;
    m_shownKey = key;

    // The column is emptied and m_cards cleared before rebuilding, so m_cards lists only the cards
    // now shown.
    clear(m_galleryColumn);
    m_cards.clear();
    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(label(QString::fromUtf8(galleryTitle), Theme::TextStyle::title3, Theme::Tone::primary, QFont::Bold));
    auto* shown = label(QStringLiteral("Each takes a different angle. Shown as ") + platform.name
                            + QStringLiteral(" slides; every platform gets its own shape when you export."),
                        Theme::TextStyle::callout, Theme::Tone::secondary);
    shown->setWordWrap(true);
    titles->addWidget(shown);
    header->addLayout(titles, 1);
    // The activity indicator is shown only while drafting; since the drafting flag is part of the
    // key, it comes and goes with a rebuild.
    if (generating)
        header->addWidget(new ActivityIndicator, 0, Qt::AlignTop);
    m_galleryColumn->addLayout(header);

    auto* grid = new QWidget;
    auto* layout = new AdaptiveGridLayout(cardMinimumWidth, 16, grid);
    for (const PostConcept& idea : post.concepts) {
        // Each action rebuilds the cards, so it runs once the card's own click is over.
        const auto later = [this](std::function<void()> call) { QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection); };
        IdeaCard::Actions actions{
            [this, idea, later] { later([this, idea] { m_studio.use(idea); }); },
            [this, idea, later] { later([this, idea] { m_studio.askForMoreLike(idea); }); },
            [this, idea, later](const QString& reason) { later([this, idea, reason] { m_studio.react(idea, false, reason); }); },
        };
        // The flag passed is false while drafting; because drafting is part of the key, the cards
        // are made again with it true once drafting ends.
        auto* card = new IdeaCard(idea, platform, m_studio.assets().icon, m_studio.product().name, !generating, actions);
        layout->addWidget(card);
        m_cards.append(card);
    }
    m_galleryColumn->addWidget(grid);
    // The stretch holds the header and grid at the top when they are shorter than the scroll pane.
    m_galleryColumn->addStretch(1);
}

} // namespace Quillstar
