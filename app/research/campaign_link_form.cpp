#include "campaign_link_form.h"

#include "data/campaign_link.h"

namespace Quillstar {

namespace {

// Only spaces and tabs: a field holding a line break is tried, and the link
// builder then refuses it with its own sentence.
bool blankOfSpacesAndTabs(const QString& text)
{
    for (QChar c : text)
        if (c != u' ' && c != u'\t')
            return false;
    return true;
}

} // namespace

CampaignLinkForm::CampaignLinkForm(QString destination, QString source)
    : destination(std::move(destination)), source(std::move(source))
{
    update();
}

void CampaignLinkForm::update()
{
    m_result.clear();
    m_error.reset();
    if (destination.isEmpty() || blankOfSpacesAndTabs(source) || blankOfSpacesAndTabs(campaign))
        return;
    try {
        m_result = CampaignLink::make(destination, source, medium, campaign);
    } catch (CampaignLinkError error) {
        m_error = description(error);
    }
}

} // namespace Quillstar
