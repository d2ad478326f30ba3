#include "channels_tab_slot.h"

#include "kit/section_header.h"
#include "kit/text_label.h"

#include <QVBoxLayout>

namespace Quillstar {

// PLACEHOLDER: the Channels tab (finding cards and their editor) is built
// separately; this stand-in only names the section and says how many channels
// the product has. Replace the body with the real tab when it joins.
QWidget* makeChannelsTab(const Product&, const QList<ResearchFinding>& findings, std::function<void()>, QWidget* parent)
{
    auto* tab = new QWidget(parent);
    tab->setObjectName(QStringLiteral("channelsTabPlaceholder"));
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SectionHeader(QStringLiteral("Channels"), int(findings.size()), nullptr, tab));
    for (const ResearchFinding& finding : findings)
        column->addWidget(new TextLabel(finding.name, Theme::TextStyle::body, Theme::Tone::primary, tab));
    return tab;
}

} // namespace Quillstar
