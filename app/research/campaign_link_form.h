#pragma once

#include <QString>
#include <optional>

namespace Quillstar {

// The campaign link sheet without its widgets: the four fields as typed, and
// the link they make or the sentence that says why none can be made.
class CampaignLinkForm {
public:
    static constexpr auto title = "Campaign Link";
    static constexpr int width = 520;
    static constexpr int height = 400;
    static constexpr auto confirmTitle = "Use Link";
    static constexpr auto destinationLabel = "Destination";
    static constexpr auto sourceLabel = "Source";
    static constexpr auto mediumLabel = "Medium";
    static constexpr auto campaignLabel = "Campaign";
    static constexpr auto destinationPlaceholder = "https://example.com/launch";
    static constexpr auto sourcePlaceholder = "newsletter";
    static constexpr auto mediumPlaceholder = "email";
    static constexpr auto campaignPlaceholder = "launch";
    static constexpr auto copyTitle = "Copy";
    // The name screen readers give the finished link.
    static constexpr auto linkName = "Campaign link";
    static constexpr auto hint = "Enter a destination, source and campaign.";

    CampaignLinkForm(QString destination, QString source);

    QString destination;
    QString source;
    QString medium;
    QString campaign;

    // Recomputes the link and the error from the fields; the sheet calls it
    // when it opens and after every edit.
    void update();

    const QString& result() const { return m_result; }
    const std::optional<QString>& error() const { return m_error; }
    bool confirmDisabled() const { return m_result.isEmpty(); }

private:
    QString m_result;
    std::optional<QString> m_error;
};

} // namespace Quillstar
