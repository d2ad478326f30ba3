/*
 * Builds a Markdown report of the work and saves it. markdown writes a title line and a creation
 * date. Then, for each product in the order given, it writes the heading and details, the goals
 * with their latest reading, the open and then the completed actions, the research channels
 * grouped by status, and the hand-entered results. Each heading appears only when its block has at
 * least one line. ProductSection appends to one shared QStringList and keeps references to the
 * locale and time zone, so it must not outlive them. exportReport builds the text before asking
 * where to save it, and save writes it through QSaveFile.
 */
#include "work_report.h"

#include "core/locale_text.h"

#include "data/action_store.h"
#include "data/open_action_order.h"
#include "data/product_store.h"
#include "measurements/goal_progress.h"
#include "measurements/measurement_store.h"
#include "research/research_store.h"

#include <QSaveFile>

#include <algorithm>

namespace Quillstar::WorkReport {

namespace {

const QString title = QStringLiteral("# Quillstar report");
const QString created = QStringLiteral("Created ");
const QString noProgress = QStringLiteral("no progress recorded");
const QString suggestedGoalLead = QStringLiteral("Suggested growth goal (not confirmed): ");
const QString contextHeading = QStringLiteral("### Tessaryn context");
const QString goalsHeading = QStringLiteral("### Goals");
const QString openHeading = QStringLiteral("### Open actions");
const QString completedHeading = QStringLiteral("### Completed actions");
const QString channelsHeading = QStringLiteral("### Channels: ");
const QString resultsHeading = QStringLiteral("### Results");
const QString publishedLead = QStringLiteral("  - Published: ");
const QString rulesLead = QStringLiteral("  - Rules: ");
const QString sourceLead = QStringLiteral("  - Source: ");
const QString foundLead = QStringLiteral(", found ");
const QString notVerified = QStringLiteral(", not independently verified");
const QString weekOf = QStringLiteral("week of ");
const QString priorityTail = QStringLiteral(" priority");
const QString to = QStringLiteral(" to ");
const QString throughLead = QStringLiteral(") through ");
const QString fromLead = QStringLiteral(", from ");
const QString enteredByHand = QStringLiteral(", entered by hand from ");
const QString saveFailure = QStringLiteral("The report could not be saved: %1");

// On one line, without the spaces and tabs around it.
QString cleaned(const QString& text)
{
    // Newlines become spaces and only spaces and tabs are trimmed at the ends. Example: "
    // Launch\nplan\t" gives "Launch plan".
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    qsizetype start = 0;
    qsizetype end = line.size();
    const auto blank = [&](qsizetype i) { return line[i] == u' ' || line[i] == u'\t'; };
    while (start < end && blank(start))
        ++start;
    while (end > start && blank(end - 1))
        --end;
    return line.mid(start, end - start);
}

bool isFilled(const std::optional<QString>& text)
{
    // An absent text and an empty one both count as not filled.
    return text && !text->isEmpty();
}

QString priorityLabel(qint64 priority)
{
    // Any other value, including the 0 used for a missing priority, gives an empty label, and then
    // no priority part is written.
    switch (priority) {
    case 1:
        return QStringLiteral("high");
    case 2:
        return QStringLiteral("medium");
    case 3:
        return QStringLiteral("low");
    default:
        return {};
    }
}

// The items that pass, stably sorted by a key computed once per item.
template <class T, class Keep, class Key>
QList<T> sortedBy(const QList<T>& items, Keep keep, Key key)
{
    using K = decltype(key(items.first()));
    // Pointers into `items` stay valid while it lives; the entries are copied out at the end.
    QList<std::pair<K, const T*>> keyed;
    for (const T& item : items) {
        if (keep(item))
            keyed.append({key(item), &item});
    }
    // Only the keys are compared, so items with equal keys keep their input order.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<T> result;
    for (const auto& entry : keyed)
        result.append(*entry.second);
    return result;
}

// Writes one product's blocks.
class ProductSection {
public:
    // Holds references only: the caller keeps the lines, locale and time zone alive while sections
    // are written.
    ProductSection(QStringList& lines, const QLocale& locale, const QTimeZone& timeZone)
        : m_lines(lines), m_locale(locale), m_timeZone(timeZone)
    {
    }

    void heading(const Product& product);
    void goals(const Product& product, const MeasurementData& measurements);
    void actions(const Product& product, const QList<GrowthAction>& actions);
    void channels(const Product& product, const QList<ResearchFinding>& findings);
    void results(const Product& product, const QList<ManualOutcome>& outcomes);

private:
    QString date(QSCore::Date date) const { return QSCore::LocaleText::date(date, m_locale, m_timeZone); }
    QString number(double value) const { return QSCore::LocaleText::number(value, m_locale); }
    // A blank line before and after the heading separates the Markdown blocks.
    void block(const QString& heading) { m_lines << QString() << heading << QString(); }
    void published(const GrowthAction& action);

    QStringList& m_lines;
    const QLocale& m_locale;
    const QTimeZone& m_timeZone;
};

void ProductSection::heading(const Product& product)
{
    block(QStringLiteral("## ") + cleaned(product.name));
    // Labels in a fixed order; each is written only when its value is filled.
    const std::pair<const char*, std::optional<QString>> details[] = {
        {"Website", product.website},
        {"Description", product.details},
        {"Audience", product.audience},
        {"Growth goal", product.goal},
        {"Time per week", product.weeklyTime},
    };
    for (const auto& [label, value] : details) {
        if (isFilled(value))
            m_lines << QStringLiteral("- %1: %2").arg(QString::fromLatin1(label), cleaned(*value));
    }
    for (const ProductLink& link : product.usableLinks())
        m_lines << QStringLiteral("- ") + cleaned(link.label) + QStringLiteral(": ") + link.url;
    // The suggestion appears only while the product has no goal of its own.
    if (product.goal.isEmpty() && product.suggestedGoal)
        m_lines << QString() << suggestedGoalLead + cleaned(*product.suggestedGoal);
    if (isFilled(product.tessarynContext)) {
        block(contextHeading);
        // The context is written unchanged, its own line breaks included.
        m_lines << *product.tessarynContext;
    }
}

void ProductSection::goals(const Product& product, const MeasurementData& measurements)
{
    bool first = true;
    for (const MeasuredGoal& goal : measurements.goals) {
        if (goal.productID != product.id)
            continue;
        // The exchange yields true only for the first matching goal, so the heading is written
        // once and only when there is a goal.
        if (std::exchange(first, false))
            block(goalsHeading);
        // Readings are running totals: only the latest counts, the first
        // stored of equally late ones.
        const GoalReading* latest = nullptr;
        for (const GoalReading& reading : measurements.readings) {
            if (reading.goalID == goal.id && (!latest || reading.through > latest->through))
                latest = &reading;
        }
        // With a reading, this gives "value (percent) through date, from source"; without one, "no
        // progress recorded".
        const QString progress = latest
            ? number(latest->value) + QStringLiteral(" (")
                + QSCore::LocaleText::percent(GoalProgress::uncapped(latest->value, goal.target), m_locale)
                + throughLead
                + date(latest->through) + fromLead + cleaned(latest->source)
            : noProgress;
        // Example line: "- 100 signups, start to end: progress".
        m_lines << QStringLiteral("- ") + number(goal.target) + QLatin1Char(' ') + cleaned(goal.metric)
                + QStringLiteral(", ") + date(goal.start) + to + date(goal.end) + QStringLiteral(": ") + progress;
    }
}

void ProductSection::published(const GrowthAction& action)
{
    if (isFilled(action.publishedURL))
        m_lines << publishedLead + *action.publishedURL;
}

void ProductSection::actions(const Product& product, const QList<GrowthAction>& actions)
{
    QList<const GrowthAction*> unsorted;
    for (const GrowthAction& action : actions) {
        // Only this product's unfinished actions, ordered by OpenActionOrder instead of store
        // order.
        if (action.productID == product.id && !action.isComplete)
            unsorted.append(&action);
    }
    const QList<const GrowthAction*> open = OpenActionOrder::sorted(unsorted);
    if (!open.isEmpty())
        block(openHeading);
    for (const GrowthAction* openAction : open) {
        const GrowthAction& action = *openAction;
        QStringList parts;
        if (!action.channel.isEmpty())
            parts << cleaned(action.channel);
        if (const auto range = action.dueRange())
            parts << weekOf + date(range->start);
        // A missing priority is read as 0, which has no label.
        if (const QString label = priorityLabel(action.priority.value_or(0)); !label.isEmpty())
            parts << label + priorityTail;
        QString line = QStringLiteral("- [ ] ") + cleaned(action.title);
        // Parentheses appear only when there are parts, which are joined by "; ". Example: "- [ ]
        // Demo post (Forum; week of date; high priority)".
        if (!parts.isEmpty())
            line += QStringLiteral(" (") + parts.join(QStringLiteral("; ")) + QLatin1Char(')');
        m_lines << line;
        published(action);
    }

    // Newest completion first; an action without a completion time last.
    const QList<GrowthAction> completed = sortedBy(
        actions, [&](const GrowthAction& a) { return a.productID == product.id && a.isComplete; },
        [](const GrowthAction& a) { return std::pair(!a.completedAt, -a.completedAt.value_or(QSCore::Date{}).seconds); });
    if (!completed.isEmpty())
        block(completedHeading);
    for (const GrowthAction& action : completed) {
        QString line = QStringLiteral("- [x] ") + cleaned(action.title);
        if (action.completedAt)
            line += QStringLiteral(" (") + date(*action.completedAt) + QLatin1Char(')');
        m_lines << line;
        published(action);
    }
}

void ProductSection::channels(const Product& product, const QList<ResearchFinding>& findings)
{
    // Statuses follow the order of allResearchStatuses, and each gets its own block with the
    // status in its heading.
    for (const ResearchStatus status : allResearchStatuses) {
        bool first = true;
        for (const ResearchFinding& finding : findings) {
            if (finding.productID != product.id || finding.status != status)
                continue;
            if (std::exchange(first, false))
                block(channelsHeading + researchStatusTitle(status));
            QString line = QStringLiteral("- ") + cleaned(finding.name);
            if (!finding.kind.isEmpty())
                line += QStringLiteral(" (") + cleaned(finding.kind) + QLatin1Char(')');
            if (!finding.reason.isEmpty())
                line += QStringLiteral(": ") + cleaned(finding.reason);
            m_lines << line;
            if (!finding.rules.isEmpty())
                m_lines << rulesLead + cleaned(finding.rules);
            // The source URL is written as stored, always followed by the date found and the
            // not-verified note.
            m_lines << sourceLead + finding.sourceURL + foundLead + date(finding.researchedAt) + notVerified;
        }
    }
}

void ProductSection::results(const Product& product, const QList<ManualOutcome>& outcomes)
{
    const QList<ManualOutcome> sorted = sortedBy(
        outcomes, [&](const ManualOutcome& o) { return o.productID == product.id; },
        [](const ManualOutcome& o) { return -o.end.seconds; });
    if (!sorted.isEmpty())
        block(resultsHeading);
    for (const ManualOutcome& outcome : sorted) {
        QString line = QStringLiteral("- ") + number(outcome.value) + QLatin1Char(' ') + cleaned(outcome.metric);
        if (!outcome.channel.isEmpty())
            line += QStringLiteral(", ") + cleaned(outcome.channel);
        // Example line: "- 12 visits, Forum, start to end, entered by hand from source".
        m_lines << line + QStringLiteral(", ") + date(outcome.start) + to + date(outcome.end) + enteredByHand
                + cleaned(outcome.source);
    }
}

} // namespace

QString markdown(const QList<Product>& products, const QList<GrowthAction>& actions,
                 const QList<ResearchFinding>& findings, const MeasurementData& measurements, QSCore::Date date,
                 const QLocale& locale, const QTimeZone& timeZone)
{
    // The report date is formatted with the same locale and time zone as every date inside it.
    QStringList lines{title, QString(), created + QSCore::LocaleText::date(date, locale, timeZone)};
    ProductSection section(lines, locale, timeZone);
    for (const Product& product : products) {
        section.heading(product);
        section.goals(product, measurements);
        section.actions(product, actions);
        section.channels(product, findings);
        section.results(product, measurements.outcomes);
    }
    // Lines are joined with newlines, and the text ends with one too.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

std::optional<QString> save(const QString& text, const ChooseLocation& chooseLocation)
{
    const auto location = chooseLocation();
    // A cancel or an empty path writes nothing and reports no failure.
    if (!location || location->isEmpty())
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    QSaveFile file(*location);
    // QSaveFile replaces the target only on commit, so a failed save leaves any existing file as
    // it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString sentence = saveFailure.arg(file.errorString());
        // The system reason is given a full stop when it lacks one, as in the import errors.
        return sentence.endsWith(QLatin1Char('.')) ? sentence : sentence + QLatin1Char('.');
    }
    return std::nullopt;
}

std::optional<QString> exportReport(const ProductStore& products, const ActionStore& actions,
                                    const ResearchStore& research, const MeasurementStore& measurements,
                                    const ChooseLocation& chooseLocation, QSCore::Date now, const QLocale& locale,
                                    const QTimeZone& timeZone)
{
    // Built before the panel opens: the file holds the work as it was when asked for.
    const QString text = markdown(products.products(), actions.actions(), research.findings(), measurements.data(), now,
                                  locale, timeZone);
    return save(text, chooseLocation);
}

} // namespace Quillstar::WorkReport
