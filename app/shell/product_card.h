#pragma once

#include "data/product.h"
#include "overview_figures.h"
#include "kit/plain_button.h"

namespace Quillstar {

// A product on the overview: its badge, name and website host, and how its
// work stands. The whole card is a button that opens the product.
class ProductCard : public PlainButton {
    Q_OBJECT

public:
    static constexpr auto openPrefix = "Open ";
    static constexpr auto openTitle = "Open";
    static constexpr auto doneTitle = "Done";

    ProductCard(const Product& product, const OverviewFigures::ProductCounts& counts, QWidget* parent = nullptr);

    // The figures as shown, label → number text.
    QList<std::pair<QString, QString>> figures() const { return m_figures; }
    std::optional<QString> host() const { return m_host; }

private:
    QList<std::pair<QString, QString>> m_figures;
    std::optional<QString> m_host;
};

} // namespace Quillstar
