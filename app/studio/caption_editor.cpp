/*
 * Edits the caption side of the post that PostStudio holds. build creates one set of fields per
 * platform the studio offers, and update copies the post into those fields and works out their
 * counters. Each field writes back through editPost when the user changes it, passing the old
 * origin through StudioEdits::afterHandEdit. refresh rebuilds only when the platforms, tips or
 * evidence differ from the last build, and otherwise updates in place. The widget maps keyed by
 * platform id and the caches of counted texts are emptied and refilled on every build.
 */
#include "caption_editor.h"

#include "kit/growing_text_edit.h"
#include "post_studio.h"
#include "posts/unicode_text.h"
#include "studio_edits.h"
#include "studio_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace Quillstar {

namespace {

QVBoxLayout* block(int spacing)
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(spacing);
    return layout;
}

// A bulleted callout line that wraps and whose text can be selected by mouse or keyboard, for tips
// and evidence the user may copy.
QLabel* selectableLine(const QString& text)
{
    auto* line = StudioWidgets::label(QStringLiteral("• ") + text, Theme::TextStyle::callout);
    line->setWordWrap(true);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return line;
}

} // namespace

CaptionEditor::CaptionEditor(PostStudio& studio, QWidget* parent) : QWidget(parent), m_studio(studio)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(18);
    build();
}

void CaptionEditor::refresh()
{
    const SocialPost& post = m_studio.post();
    // Compares with what build last stored in m_builtFor, m_shownTips and m_shownEvidence; any
    // difference means the sections themselves must be recreated.
    if (post.platformIDs != m_builtFor || post.engagementTips != m_shownTips || post.evidence != m_shownEvidence) {
        // Rebuilding takes the focus away, so it is done only when the fields themselves change.
        QWidget* focused = focusWidget();
        // Checked before build, because the field that held the focus is destroyed by it; the
        // focus then goes to the new main caption, not back to the field it was in.
        const bool hadFocus = focused && isAncestorOf(focused);
        build();
        if (hadFocus)
            m_main->setFocus();
        return;
    }
    update();
}

void CaptionEditor::build()
{
    using namespace StudioWidgets;
    // The maps are emptied along with the layout so that no pointer to a removed widget stays in
    // them. m_counted and m_titled must be emptied too, or update would find the texts unchanged
    // and leave the new counters blank.
    clear(m_column);
    m_captions.clear();
    m_titles.clear();
    m_counters.clear();
    m_hashtags.clear();
    m_titleCounters.clear();
    m_counted.clear();
    m_titled.clear();
    const SocialPost& post = m_studio.post();
    // Recorded so refresh can tell when the next rebuild is due.
    m_builtFor = post.platformIDs;
    m_shownTips = post.engagementTips;
    m_shownEvidence = post.evidence;

    auto* header = block(4);
    header->addWidget(label(QStringLiteral("Captions"), Theme::TextStyle::title3, Theme::Tone::primary, QFont::Bold));
    auto* introText = label(QString::fromUtf8(intro), Theme::TextStyle::callout, Theme::Tone::secondary);
    introText->setWordWrap(true);
    header->addWidget(introText);
    m_column->addLayout(header);

    // "Language", collapsed at first.
    m_language = new QLineEdit;
    m_language->setPlaceholderText(QStringLiteral("Optional language code, such as en-US"));
    m_language->setAccessibleName(QStringLiteral("Language"));
    connect(m_language, &QLineEdit::textEdited, this, [this](const QString& text) {
        // An emptied field stores no locale rather than an empty string. textEdited fires only on
        // the user's typing, so update's setText does not come back here.
        m_studio.editPost([&](SocialPost& p) { p.locale = text.isEmpty() ? std::nullopt : std::optional<QString>(text); });
    });
    auto* languageBlock = block(6);
    languageBlock->addWidget(disclosure(QStringLiteral("Language"), m_language));
    languageBlock->addWidget(m_language);
    m_column->addLayout(languageBlock);

    // Makes a heading row and a growing field of 3 to 10 lines. With a platform it also adds the
    // character counter, the hashtag warning (both keyed by the platform id) and a placeholder;
    // the main caption passes nothing and gets neither.
    const auto box = [&](const QString& title, const std::optional<SocialPlatform>& count) {
        auto* layout = block(4);
        auto* row = new QHBoxLayout;
        row->addWidget(label(title, Theme::TextStyle::callout, Theme::Tone::primary, QFont::DemiBold));
        row->addStretch(1);
        auto* field = new GrowingTextEdit(3, 10);
        field->setAccessibleName(title + QStringLiteral(" caption"));
        if (count) {
            auto* counter = label({}, Theme::TextStyle::caption, Theme::Tone::secondary);
            counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            auto* hashtags = label({}, Theme::TextStyle::caption);
            setColor(hashtags, Theme::orange);
            row->addWidget(counter);
            row->addWidget(hashtags);
            m_counters.insert(count->id, counter);
            m_hashtags.insert(count->id, hashtags);
            field->setPlaceholderText(QStringLiteral("Uses the main caption"));
        }
        layout->addLayout(row);
        layout->addWidget(field);
        return std::pair{layout, field};
    };

    auto [mainBox, main] = box(QStringLiteral("Main caption"), std::nullopt);
    m_main = main;
    connect(m_main, &QPlainTextEdit::textChanged, this, [this] {
        m_studio.editPost([&](SocialPost& p) {
            p.caption = m_main->toPlainText();
            // Every change of the text derives the origin anew from the previous one.
            p.captionOrigin = StudioEdits::afterHandEdit(p.captionOrigin);
        });
    });
    m_column->addLayout(mainBox);

    for (const SocialPlatform& platform : m_studio.platforms()) {
        auto* section = block(6);
        const QString id = platform.id;
        auto [captionBox, field] = box(platform.name, platform);
        m_captions.insert(id, field);
        connect(field, &QPlainTextEdit::textChanged, this, [this, id, field] {
            m_studio.editPost([&](SocialPost& p) {
                p.captions.insert(id, field->toPlainText());
                // The origins map is copied, or started empty when the post has none. The entry
                // for this id is derived from its earlier origin, or from nothing when it had
                // none, and the whole map is written back.
                QMap<QString, ContentOrigin> origins = p.captionOrigins.value_or(QMap<QString, ContentOrigin>{});
                origins.insert(id, StudioEdits::afterHandEdit(p.captionOrigins && p.captionOrigins->contains(id)
                                                                  ? std::optional(p.captionOrigins->value(id))
                                                                  : std::nullopt));
                p.captionOrigins = origins;
            });
        });
        section->addLayout(captionBox);
        // The title goes under the platform's own heading and caption, so
        // that it never reads as part of the section above.
        if (platform.titleLimit) {
            auto* title = new QLineEdit;
            title->setPlaceholderText(QStringLiteral("Uses the hook"));
            title->setAccessibleName(platform.name + QStringLiteral(" title"));
            section->addWidget(title);
            auto* titleCounter = label({}, Theme::TextStyle::caption, Theme::Tone::secondary);
            section->addWidget(titleCounter);
            m_titles.insert(id, title);
            m_titleCounters.insert(id, titleCounter);
            connect(title, &QLineEdit::textEdited, this, [this, id](const QString& text) {
                m_studio.editPost([&](SocialPost& p) {
                    p.titles.insert(id, text);
                    QMap<QString, ContentOrigin> origins = p.titleOrigins.value_or(QMap<QString, ContentOrigin>{});
                    origins.insert(id, StudioEdits::afterHandEdit(p.titleOrigins && p.titleOrigins->contains(id)
                                                                      ? std::optional(p.titleOrigins->value(id))
                                                                      : std::nullopt));
                    p.titleOrigins = origins;
                });
            });
        }
        // The hashtag and link notes are joined by a space into one wrapping line.
        auto* notes = label(platform.hashtagNote + QLatin1Char(' ') + platform.linkNote, Theme::TextStyle::caption, Theme::Tone::secondary);
        notes->setWordWrap(true);
        section->addWidget(notes);
        m_column->addLayout(section);
    }

    auto* comment = block(4);
    comment->addWidget(label(QStringLiteral("First comment"), Theme::TextStyle::callout, Theme::Tone::primary, QFont::DemiBold));
    m_firstComment = new GrowingTextEdit(2, 5);
    m_firstComment->setPlaceholderText(QStringLiteral("Pin this under the post, such as where to find the product"));
    m_firstComment->setAccessibleName(QStringLiteral("First comment"));
    connect(m_firstComment, &QPlainTextEdit::textChanged, this, [this] {
        m_studio.editPost([&](SocialPost& p) {
            p.firstComment = m_firstComment->toPlainText();
            p.firstCommentOrigin = StudioEdits::afterHandEdit(p.firstCommentOrigin);
        });
    });
    comment->addWidget(m_firstComment);
    comment->addWidget(label(QStringLiteral("Saved in each platform's posting notes."), Theme::TextStyle::caption, Theme::Tone::secondary));
    m_column->addLayout(comment);

    // The tips and evidence sections appear only when the post has some; a change in either causes
    // a rebuild through refresh.
    if (!post.engagementTips.isEmpty()) {
        auto* tips = block(6);
        tips->addWidget(label(QStringLiteral("In the first hour after posting"), Theme::TextStyle::headline, Theme::Tone::primary, QFont::DemiBold));
        for (const QString& tip : post.engagementTips)
            tips->addWidget(selectableLine(tip));
        m_column->addLayout(tips);
    }
    if (!post.evidence.isEmpty()) {
        auto* evidence = block(6);
        evidence->addWidget(label(QStringLiteral("What this post is based on"), Theme::TextStyle::headline, Theme::Tone::primary, QFont::DemiBold));
        auto* check = label(QStringLiteral("Check these before posting. The manifest records source identifiers."), Theme::TextStyle::caption,
                            Theme::Tone::secondary);
        check->setWordWrap(true);
        evidence->addWidget(check);
        for (const QString& item : post.evidence)
            evidence->addWidget(selectableLine(item));
        m_column->addLayout(evidence);
    }
    m_column->addStretch(1);
    // Fills the fresh fields and counters from the post.
    update();
}

void CaptionEditor::update()
{
    const SocialPost& post = m_studio.post();
    // Signals are blocked while the post is copied in, because the textChanged handlers would
    // otherwise write the text back and mark it as a hand edit.
    const QSignalBlocker b1(m_main), b2(m_firstComment);
    m_main->setTextIfChanged(post.caption);
    m_firstComment->setTextIfChanged(post.firstComment);
    if (m_language->text() != post.locale.value_or(QString()))
        m_language->setText(post.locale.value_or(QString()));

    // Platforms that count alike share a count of the same text.
    QList<std::tuple<QString, CaptionCounting, qsizetype>> lengths;
    // A linear search of the counts made during this call; a hit needs both the same text and the
    // same counting. For example, two platforms that count alike and both fall back to the main
    // caption count it only once.
    const auto lengthOf = [&](const QString& text, const SocialPlatform& platform) {
        for (const auto& [counted, counting, length] : std::as_const(lengths))
            if (counting == platform.counting && counted == text)
                return length;
        const qsizetype length = StudioEdits::captionLength(text, platform);
        lengths.append({text, platform.counting, length});
        return length;
    };
    for (const SocialPlatform& platform : m_studio.platforms()) {
        GrowingTextEdit* field = m_captions.value(platform.id);
        // Fields exist only for the platforms present at the last build.
        if (!field)
            continue;
        const QSignalBlocker blocker(field);
        const QString own = post.captions.value(platform.id);
        field->setTextIfChanged(own);
        // The counters measure what the field shows, or the main caption behind an empty one.
        const QString measured = own.isEmpty() ? post.caption : own;
        const auto counted = m_counted.constFind(platform.id);
        // Recounts only when the measured text differs from the last one counted. Typing in one
        // platform's caption leaves the other counters alone, while typing in the main caption
        // recounts each platform whose own caption is empty.
        if (counted == m_counted.cend() || *counted != measured) {
            m_counted.insert(platform.id, measured);
            const qsizetype length = lengthOf(measured, platform);
            QLabel* counter = m_counters.value(platform.id);
            StudioWidgets::setCount(counter, QStringLiteral("%1/%2").arg(length).arg(platform.captionLimit));
            // Over the limit the counter turns red, as in 2210/2200; at or under it, as in
            // 2200/2200, it keeps the secondary tone.
            if (length > platform.captionLimit)
                StudioWidgets::setColor(counter, Theme::red);
            else
                StudioWidgets::setTone(counter, Theme::Tone::secondary);
            const int over = StudioEdits::hashtagsOver(measured, platform);
            QLabel* hashtags = m_hashtags.value(platform.id);
            hashtags->setVisible(over > 0);
            // One gives "1 hashtag over" and two give "2 hashtags over"; the label is hidden at
            // zero.
            hashtags->setText(QStringLiteral("%1 hashtag%2 over").arg(over).arg(over == 1 ? QString() : QStringLiteral("s")));
        }

        if (QLineEdit* title = m_titles.value(platform.id)) {
            // Titles use textEdited, so this setText starts no edit and needs no signal blocker.
            if (title->text() != post.titles.value(platform.id))
                title->setText(post.titles.value(platform.id));
            // An empty title counts the hook.
            const std::pair<QString, QString> source{post.titles.value(platform.id), post.hook.headline};
            const auto titled = m_titled.constFind(platform.id);
            // The title counter is redone when either the own title or the hook headline has
            // changed; when titleFor gives no title, it shows 0.
            if (titled == m_titled.cend() || *titled != source) {
                m_titled.insert(platform.id, source);
                const std::optional<QString> given = post.titleFor(platform);
                StudioWidgets::setCount(
                    m_titleCounters.value(platform.id),
                    QStringLiteral("Title: %1 of %2").arg(given ? UnicodeText::characterCount(*given) : 0).arg(*platform.titleLimit));
            }
        }
    }
}

} // namespace Quillstar
