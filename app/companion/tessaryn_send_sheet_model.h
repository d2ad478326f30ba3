#pragma once

#include "companion/tessaryn_product.h"
#include "data/growth_action.h"
#include "data/product.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace Quillstar {

class TessarynHandoffStore;

// What the send sheet shows and allows, apart from drawing. It keeps no copy
// of the store's values: every answer is worked out from the store as it is.
class TessarynSendSheetModel {
public:
    static constexpr auto title = "Send to Tessaryn";
    static constexpr auto confirmTitle = "Send";
    static constexpr auto explanation =
        "This becomes a recommendation in Tessaryn's Awaiting column with its notes, draft and product links. From "
        "there you can accept it, adjust it, write a brief and start Claude Code or Codex in the project, as you would "
        "any other recommendation.";
    static constexpr auto productHeader = "Tessaryn product";
    static constexpr auto productLabel = "Product";
    static constexpr auto noChoice = "Choose\u2026";
    static constexpr auto footnote =
        "Nothing is posted or sent to anyone. The file stays on this computer, and Tessaryn opens to file it.";
    static constexpr auto teaserTitle = "Tessaryn can do this for you";
    static constexpr const char* teaserPoints[] = {
        "Sends clips, screenshots, page and listing work straight to your project",
        "Researches each product and suggests improvements on a schedule",
        "Free for one product",
    };
    static constexpr auto teaserFootnote = "Outreach and posting always stay with you.";
    static constexpr auto declineTitle = "I'll Do It Myself";
    static constexpr auto learnTitle = "Learn About Tessaryn";

    // The product section: a fixed counterpart, a choice among the
    // companion's products, or the news that it has none.
    enum class ProductSection { matched, picker, noProducts };

    TessarynSendSheetModel(const GrowthAction& action, const Product& product, TessarynHandoffStore& handoffs);

    // Each time the sheet is shown: reads the companion again and, without a
    // known counterpart, preselects the one companion product of the same name.
    void shown();

    // The teaser stands in for the sheet while the companion is not there.
    bool showsTeaser() const;
    ProductSection productSection() const;
    // The known counterpart of the product.
    std::optional<TessarynProduct> matched() const;
    // Where a send would go: the counterpart, else the user's choice.
    std::optional<TessarynProduct> chosen() const;
    bool canSend() const { return chosen().has_value(); }

    const std::optional<QUuid>& choice() const { return m_choice; }
    void setChoice(std::optional<QUuid> choice) { m_choice = std::move(choice); }

    // The action's title between typographic quotes.
    QString quotedTitle() const;
    QString pickerHint() const;
    QString noProductsText() const;
    QString teaserText() const;

private:
    GrowthAction m_action;
    Product m_product;
    TessarynHandoffStore& m_handoffs;
    std::optional<QUuid> m_choice;
};

} // namespace Quillstar
