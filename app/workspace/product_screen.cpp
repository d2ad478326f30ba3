/*
 * Runs one product's screen on top of shared stores: it filters research findings, actions and
 * goals down to the product's id and feeds them to ProductNextStep. runNextStep turns the chosen
 * card into tab changes, sheets opened through the router, or one of three confirmations. A
 * confirmation is a flag: ask sets it, the view reads alert's texts, and answer clears it and,
 * when confirmed, starts research, plan generation or a plan restart. Changes to these flags or to
 * showGoal emit flagsChanged. The clock is called at each use, so dates follow the current time.
 */
#include "measurements/measurement_store.h"
#include "product_screen.h"

#include "make_post_entry.h"
#include "plural_text.h"
#include "ai_settings/ai_settings.h"
#include "core/uuid.h"
#include "data/action_store.h"
#include "host/router.h"
#include "posts/post_platform_choice.h"
#include "posts/social_platforms.h"
#include "research/plan_store.h"
#include "research/research_store.h"

namespace Quillstar {

namespace {

const QString researchTitle = QStringLiteral("Research this product?");
const QString researchConfirm = QStringLiteral("Research");
const QString researchLeadIn =
    QStringLiteral("The product name, description, website and other links, audience and goal will be sent to ");
const QString researchTail = QStringLiteral(". The provider will search the public web. API usage may incur charges.");
const QString planTitle = QStringLiteral("Create a plan?");
const QString planConfirm = QStringLiteral("Create Plan");
const QString planLeadIn = QStringLiteral(
    "The product details and links, growth goal, available time and channels selected for the plan will be sent to ");
const QString planTail = QStringLiteral(". API usage may incur charges. You can review the plan before adding it.");
const QString restartTitle = QStringLiteral("Restart the plan from today?");
const QString restartConfirm = QStringLiteral("Restart Plan");
const QString unfinishedAction = QStringLiteral("unfinished action");
const QString unfinishedActions = QStringLiteral("unfinished actions");
const QString restartTail = QStringLiteral(
    " will be rescheduled. The earliest unfinished week starts today and later weeks follow in order. Completed actions "
    "and their history are kept.");
const QString postTitleLeadIn = QStringLiteral("Social post about ");
const QString postNotes = QStringLiteral("Made with Make the Post.");

// The records of one product, in store order.
template <class Record>
QList<Record> ofProduct(const QList<Record>& records, const QUuid& productID)
{
    // A linear filter by productID that keeps store order.
    QList<Record> mine;
    for (const Record& record : records) {
        if (record.productID == productID)
            mine.append(record);
    }
    return mine;
}

} // namespace

const QString ProductScreen::cancelText = QStringLiteral("Cancel");

ProductScreen::ProductScreen(Product product, Shared shared, Clock now, QObject* parent)
    : QObject(parent), m_product(std::move(product)), m_shared(shared), m_now(std::move(now))
{
}

void ProductScreen::setProduct(Product product) { m_product = std::move(product); }

QList<ResearchFinding> ProductScreen::findings() const { return ofProduct(m_shared.research->findings(), m_product.id); }

QList<GrowthAction> ProductScreen::actions() const { return ofProduct(m_shared.actions->actions(), m_product.id); }

// Absent without a measurement store, which leaves the goal card out; otherwise whether any goal
// has this product's id.
std::optional<bool> ProductScreen::hasGoal() const
{
    if (!m_shared.measurements)
        return std::nullopt;
    return !ofProduct(m_shared.measurements->data().goals, m_product.id).isEmpty();
}

// The inputs are gathered fresh on each call from the stores, the router's tab and the clock, so
// the card follows the latest state.
std::optional<ProductNextStep::Card> ProductScreen::nextStep() const
{
    return ProductNextStep::choose({m_product, findings(), actions(), m_shared.router->tab(), m_shared.research->running(),
                                    m_shared.plans->running(), hasGoal(), m_now()});
}

void ProductScreen::runNextStep()
{
    const std::optional<ProductNextStep::Card> card = nextStep();
    // A missing card, or one whose job is already running, does nothing.
    if (!card || card->running)
        return;
    using ProductNextStep::Step;
    switch (card->step) {
    case Step::editProduct: editProduct(); break;
    case Step::researchChannels:
        // Switches to Channels, then raises the research confirmation; research starts only once
        // answer confirms it.
        m_shared.router->setTab(ProductTab::channels);
        ask(Confirmation::research);
        break;
    case Step::reviewChannels: m_shared.router->setTab(ProductTab::channels); break;
    case Step::createPlan:
        m_shared.router->setTab(ProductTab::plan);
        ask(Confirmation::plan);
        break;
    // The tab moves to Plan only after the restart is confirmed.
    case Step::restartPlan: ask(Confirmation::restart); break;
    case Step::makePost: makePost(card->candidate); break;
    case Step::addGoal:
        m_shared.router->setTab(ProductTab::results);
        setShowGoal(true);
        break;
    }
}

// The count the restart confirmation quotes: the product's restartable actions.
qsizetype ProductScreen::restartableCount() const
{
    return ActionStore::restartable(actions(), m_product.id).size();
}

bool ProductScreen::asking(Confirmation confirmation) const
{
    switch (confirmation) {
    case Confirmation::research: return m_confirmResearch;
    case Confirmation::plan: return m_confirmPlan;
    case Confirmation::restart: return m_confirmRestart;
    }
    return false;
}

// Picks the flag for the confirmation; asking again while it is already set emits nothing.
void ProductScreen::ask(Confirmation confirmation)
{
    bool& flag = confirmation == Confirmation::research ? m_confirmResearch
        : confirmation == Confirmation::plan            ? m_confirmPlan
                                                        : m_confirmRestart;
    if (flag)
        return;
    flag = true;
    emit flagsChanged();
}

ProductScreen::Alert ProductScreen::alert(Confirmation confirmation) const
{
    switch (confirmation) {
    case Confirmation::research: return {researchTitle, researchConfirm, researchLeadIn + m_shared.ai->label() + researchTail};
    case Confirmation::plan: return {planTitle, planConfirm, planLeadIn + m_shared.ai->planningLabel() + planTail};
    case Confirmation::restart:
        // Example: 3 restartable actions give "3 unfinished actions will be rescheduled." followed
        // by the rest of the tail.
        return {restartTitle, restartConfirm,
                PluralText::counted(restartableCount(), unfinishedAction, unfinishedActions) + restartTail};
    }
    return {};
}

// Ignored when that confirmation is not being asked, so a second answer does nothing.
void ProductScreen::answer(Confirmation confirmation, bool confirmed)
{
    if (!asking(confirmation))
        return;
    (confirmation == Confirmation::research ? m_confirmResearch
     : confirmation == Confirmation::plan   ? m_confirmPlan
                                            : m_confirmRestart) = false;
    // The flag is cleared and announced before any work starts, also when the answer is no.
    emit flagsChanged();
    if (!confirmed)
        return;
    switch (confirmation) {
    case Confirmation::research: research(); break;
    case Confirmation::plan: plan(); break;
    case Confirmation::restart: restart(); break;
    }
}

void ProductScreen::setShowGoal(bool show)
{
    if (m_showGoal == show)
        return;
    m_showGoal = show;
    emit flagsChanged();
}

// A provider that cannot be made is reported through the research store, and nothing runs.
void ProductScreen::research()
{
    auto provider = m_shared.ai->provider(*m_shared.usage);
    if (!provider.hasValue()) {
        m_shared.research->reportError(provider.error().description());
        return;
    }
    // The store refuses a second job by itself and reports its own failures.
    m_shared.research->run(m_product, provider.value());
}

void ProductScreen::plan()
{
    auto provider = m_shared.ai->planningProvider(*m_shared.usage);
    if (!provider.hasValue()) {
        m_shared.plans->reportError(provider.error().description());
        return;
    }
    // Only findings marked planned go to the plan generator, in store order.
    QList<ResearchFinding> selected;
    for (const ResearchFinding& finding : findings()) {
        if (finding.status == ResearchStatus::planned)
            selected.append(finding);
    }
    m_shared.plans->generate(m_product, selected, provider.value());
}

void ProductScreen::restart()
{
    m_shared.actions->restartPlan(m_product.id, m_now());
    m_shared.router->setTab(ProductTab::plan);
}

// With a candidate the post sheet opens on it directly; without one a new action is made and saved
// first.
void ProductScreen::makePost(const std::optional<GrowthAction>& action)
{
    if (action) {
        m_shared.router->setSheet(AppSheet::post(*action));
        return;
    }
    const QList<QString> planned = PostPlatformChoice::planned(actions(), findings());
    QString channel;
    if (!planned.isEmpty()) {
        // The channel is the first planned platform's name, left empty when nothing is planned or
        // SocialPlatforms knows no such platform.
        if (const std::optional<SocialPlatform> platform = SocialPlatforms::platform(planned.front()))
            channel = platform->name;
    }
    GrowthAction made;
    made.id = QSCore::newUuid();
    made.productID = m_product.id;
    made.title = postTitleLeadIn + m_product.name;
    made.channel = channel;
    made.notes = postNotes;
    made.createdAt = m_now();
    // A failed save opens nothing and leaves the tab as it was.
    if (!m_shared.actions->save(made))
        return;
    m_shared.router->setTab(ProductTab::plan);
    m_shared.router->setSheet(AppSheet::post(made));
}

void ProductScreen::makePostFromMenu()
{
    const QList<GrowthAction> candidates = MakePostEntry::candidates(actions());
    // The same rule as the card: the first candidate, or a new action when there is none.
    makePost(candidates.isEmpty() ? std::nullopt : std::optional(candidates.front()));
}

// Both hand the screen's current copy of the product to the router.
void ProductScreen::editProduct() { m_shared.router->setSheet(AppSheet::product(m_product)); }

void ProductScreen::deleteProduct() { m_shared.router->setDeleting(m_product); }

} // namespace Quillstar
