/*
 * Answers the send sheet's questions by asking the hand-off store at the moment each question is
 * put. It keeps only the action, the product and the user's companion-product choice. A match
 * outranks the choice everywhere: it decides the product section, it is returned first by
 * chosen(), and it makes shown() leave the choice untouched.
 */
#include "tessaryn_send_sheet_model.h"

#include "companion/tessaryn_handoff.h"
#include "companion/tessaryn_handoff_store.h"

namespace Quillstar {

TessarynSendSheetModel::TessarynSendSheetModel(const GrowthAction& action, const Product& product,
                                               TessarynHandoffStore& handoffs)
    : m_action(action), m_product(product), m_handoffs(handoffs)
{
}

void TessarynSendSheetModel::shown()
{
    // Refreshes first, so the match and the suggestion below use current products.
    m_handoffs.refresh();
    // With a known counterpart the choice is never consulted, so it is left as it is.
    if (matched())
        return;
    const auto suggestion = TessarynHandoff::suggestedMatch(m_product, m_handoffs.products());
    // Without a suggestion, any previous choice is cleared.
    m_choice = suggestion ? std::optional(suggestion->id) : std::nullopt;
}

bool TessarynSendSheetModel::showsTeaser() const
{
    return !m_handoffs.isAvailable();
}

TessarynSendSheetModel::ProductSection TessarynSendSheetModel::productSection() const
{
    if (matched())
        return ProductSection::matched;
    // An unmatched product with an empty store gets no picker.
    return m_handoffs.products().isEmpty() ? ProductSection::noProducts : ProductSection::picker;
}

std::optional<TessarynProduct> TessarynSendSheetModel::matched() const
{
    return TessarynHandoff::match(m_product, m_handoffs.products());
}

std::optional<TessarynProduct> TessarynSendSheetModel::chosen() const
{
    if (auto found = matched())
        return found;
    if (m_choice)
        for (const TessarynProduct& candidate : m_handoffs.products())
            if (candidate.id == *m_choice)
                return candidate;
    return std::nullopt;
}

QString TessarynSendSheetModel::quotedTitle() const
{
    return u'\u201c' + m_action.title + u'\u201d';
}

QString TessarynSendSheetModel::pickerHint() const
{
    return m_product.name
           + QStringLiteral(" wasn't imported from Tessaryn, so choose which product it is there. This is remembered.");
}

QString TessarynSendSheetModel::noProductsText() const
{
    return QStringLiteral("Tessaryn has no products yet. Add ") + m_product.name
           + QStringLiteral(" in Tessaryn first, then send this again.");
}

QString TessarynSendSheetModel::teaserText() const
{
    return QStringLiteral("Tessaryn is a companion app that hands work like this to a coding agent, such as Claude "
                          "Code or Codex, working in ")
           + m_product.name
           + QStringLiteral("'s own project. The agent can build the app, record the clip or take the screenshots, "
                            "or update the page, while you watch and approve each step.");
}

} // namespace Quillstar
