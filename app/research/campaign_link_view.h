#pragma once

#include "campaign_link_form.h"
#include "kit/sheet_scaffold.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace Quillstar {

class GrowingTextEdit;
class TextLabel;

// The sheet that tags a destination with campaign parameters. "Use Link"
// hands the link shown to `save` and closes the sheet.
class CampaignLinkView : public SheetScaffold {
    Q_OBJECT

public:
    CampaignLinkView(const QString& destination, const QString& source, std::function<void(const QString&)> save,
                     QWidget* parent = nullptr);

    QLineEdit* destinationField() const { return m_destination; }
    QLineEdit* sourceField() const { return m_source; }
    QLineEdit* mediumField() const { return m_medium; }
    QLineEdit* campaignField() const { return m_campaign; }
    TextLabel* errorLabel() const { return m_error; }
    // The finished link, whole and selectable however long it is.
    GrowingTextEdit* linkField() const { return m_link; }
    QPushButton* copyButton() const { return m_copy; }
    TextLabel* hintLabel() const { return m_hint; }

private:
    void update();

    CampaignLinkForm m_form;
    std::function<void(const QString&)> m_save;
    QLineEdit* m_destination;
    QLineEdit* m_source;
    QLineEdit* m_medium;
    QLineEdit* m_campaign;
    TextLabel* m_error;
    QWidget* m_linkRow;
    GrowingTextEdit* m_link;
    QPushButton* m_copy;
    TextLabel* m_hint;
};

} // namespace Quillstar
