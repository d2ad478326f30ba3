/*
 * Derives each text, flag and offer an action row shows from the action and a few facts the caller
 * passes, with no widgets involved. Some answers build on others: hasDetails uses links,
 * offersPostFromDetails uses offersPost, and the post texts depend only on whether a post exists.
 */
#include "action_row_content.h"

#include "core/locale_text.h"
#include "make_post_entry.h"
#include "research/research_finding.h"

#include <QUrl>

namespace Quillstar::ActionRowContent {

namespace {

const QString campaignLabel = QStringLiteral("Campaign link");
const QString publishedLabel = QStringLiteral("Published work");
const QString sourceLabel = QStringLiteral("Research source");
const QString completedLeadIn = QStringLiteral("Completed ");
const QString historySeparator = QStringLiteral(" \u00B7 ");
const QString hideDetailsHelp = QStringLiteral("Hide details");
const QString showDetailsHelp = QStringLiteral("Show details");
const QString editHelp = QStringLiteral("Edit to add notes or a draft");
const QString hidesHint = QStringLiteral("Hides details");
const QString showsHint = QStringLiteral("Shows details");
const QString editHint = QStringLiteral("Opens the action editor");
const QString makePostText = QStringLiteral("Make the Post");
const QString openPostText = QStringLiteral("Open Post");
const QString makePostName = QStringLiteral("Make the post for ");
const QString openPostName = QStringLiteral("Open the post for ");
const QString makePostMenu = QStringLiteral("Make the Post\u2026");
const QString openPostMenu = QStringLiteral("Open Post\u2026");
const QString sendText = QStringLiteral("Send to Tessaryn");
const QString sendSymbol = QStringLiteral("arrow.up.forward.app");
const QString sendHelp = QStringLiteral("Add this as a recommendation in Tessaryn, where a coding agent can do it");
const QString sendNameLeadIn = QStringLiteral("Send ");
const QString sendNameTail = QStringLiteral(" to Tessaryn");
const QString teaserText = QStringLiteral("Tessaryn can do this");
const QString teaserSymbol = QStringLiteral("lock");
const QString teaserHelp = QStringLiteral("See how Tessaryn could do this for you");
const QString teaserNameLeadIn = QStringLiteral("Learn how Tessaryn could do ");

// Keeps a link only when it is present, passes the research usable-URL test and parses as valid in
// strict mode. The stored text is appended unchanged.
void addLink(QList<Link>& links, const QString& label, const std::optional<QString>& url)
{
    if (url && ResearchFinding::usableURL(*url) && QUrl(*url, QUrl::StrictMode).isValid())
        links.append({label, *url});
}

} // namespace

QList<Link> links(const GrowthAction& action)
{
    QList<Link> result;
    addLink(result, campaignLabel, action.campaignURL);
    addLink(result, publishedLabel, action.publishedURL);
    addLink(result, sourceLabel, action.sourceURL);
    return result;
}

bool hasDetails(const GrowthAction& action)
{
    // Notes count when non-empty, even if only spaces. An absent draft or history counts as none.
    // A stored link that fails addLink's checks adds nothing.
    return !action.notes.isEmpty() || (action.draft && !action.draft->isEmpty()) || !links(action).isEmpty()
        || (action.history && !action.history->isEmpty());
}

bool offersPost(const GrowthAction& action)
{
    // An existing post is offered even on a completed action so it can be opened. A new post needs
    // an unfinished action that names a platform.
    if (action.post)
        return true;
    return !action.isComplete && MakePostEntry::namesPlatform(action);
}

std::optional<PriorityChip> priorityChip(const std::optional<qint64>& priority)
{
    if (!priority)
        return std::nullopt;
    // Only 1, 2 and 3 get a chip; a 0 or 4 read from a file shows none.
    switch (*priority) {
    case 1: return PriorityChip{QStringLiteral("High"), Dot::red};
    case 2: return PriorityChip{QStringLiteral("Medium"), Dot::orange};
    case 3: return PriorityChip{QStringLiteral("Low"), Dot::grey};
    default: return std::nullopt;
    }
}

std::optional<QString> dueText(const GrowthAction& action)
{
    // A complete action never shows its due range, even when one is set.
    if (action.isComplete)
        return std::nullopt;
    const std::optional<DateRange> range = action.dueRange();
    if (!range)
        return std::nullopt;
    return QSCore::LocaleText::weekRange(range->start, range->end);
}

std::optional<QString> completedText(const GrowthAction& action)
{
    if (!action.isComplete || !action.completedAt)
        return std::nullopt;
    return completedLeadIn + QSCore::LocaleText::abbreviated(*action.completedAt);
}

QList<QString> historyLines(const GrowthAction& action)
{
    QList<QString> lines;
    // An absent history is treated as an empty list.
    for (const ActionEvent& event : action.history.value_or(QList<ActionEvent>{}))
        lines.append(event.kind + historySeparator + QSCore::LocaleText::abbreviatedWithTime(event.date));
    return lines;
}

QString mainHelp(bool details, bool expanded)
{
    return details ? (expanded ? hideDetailsHelp : showDetailsHelp) : editHelp;
}

QString mainHint(bool details, bool expanded)
{
    return details ? (expanded ? hidesHint : showsHint) : editHint;
}

QString postButtonText(const GrowthAction& action) { return action.post ? openPostText : makePostText; }
QString postButtonName(const GrowthAction& action) { return (action.post ? openPostName : makePostName) + action.title; }
QString postMenuText(const GrowthAction& action) { return action.post ? openPostMenu : makePostMenu; }

// offersPost already covers every unfinished action that has a post or names a platform. So this
// holds only for unfinished actions with neither.
bool offersPostFromDetails(const GrowthAction& action) { return !offersPost(action) && !action.isComplete; }

std::optional<HandoffButton> handoffButton(const GrowthAction& action, bool delegatable, bool tessarynAvailable,
                                           const std::optional<TessarynHandoffStatus>& status)
{
    // Any status at all, including a failed match, hides the button, as do a completed action and
    // one marked not delegatable. Otherwise availability picks the send offer or the locked
    // teaser.
    if (!delegatable || action.isComplete || status)
        return std::nullopt;
    if (tessarynAvailable)
        return HandoffButton{sendText, sendSymbol, sendHelp, sendNameLeadIn + action.title + sendNameTail};
    return HandoffButton{teaserText, teaserSymbol, teaserHelp, teaserNameLeadIn + action.title};
}

} // namespace Quillstar::ActionRowContent
