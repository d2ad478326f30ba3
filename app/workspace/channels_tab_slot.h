#pragma once

#include "data/product.h"
#include "research/research_finding.h"

#include <QList>
#include <functional>

class QWidget;

namespace Quillstar {

// The product screen's Channels tab, built for the product's findings; its
// `research` callback raises the research confirmation.
QWidget* makeChannelsTab(const Product& product, const QList<ResearchFinding>& findings, std::function<void()> research,
                         QWidget* parent);

} // namespace Quillstar
