#pragma once

#include "data/growth_action.h"
#include "kit/growing_text_edit.h"
#include "kit/sheet_scaffold.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace Quillstar {

// The sheet that adds or edits one growth action. It edits a private copy
// and hands the finished copy to `save`; it writes to no store itself, and
// closes only when its presenter says so.
class ActionEditor : public SheetScaffold {
    Q_OBJECT

public:
    // Opens the campaign link sheet over the editor for a destination and a
    // source; `use` receives the link the user accepted.
    using CampaignLinkOpener =
        std::function<void(QWidget* over, const QString& destination, const QString& source, std::function<void(QString)> use)>;

    struct Arguments {
        GrowthAction action;
        bool isNew = false;
        QString destination;
        std::function<void()> deleteAction; // after the scaffold's own question
        std::function<void(const GrowthAction&)> save;
        CampaignLinkOpener openCampaignLink; // without one, "Create…" is not offered
    };

    explicit ActionEditor(Arguments arguments, QWidget* parent = nullptr);

    // The working copy as the controls hold it now.
    const GrowthAction& working() const { return m_working; }

    GrowingTextEdit* titleField() const { return m_title; }
    QLineEdit* channelField() const { return m_channel; }
    QComboBox* weekPicker() const { return m_week; }
    QComboBox* priorityPicker() const { return m_priority; }
    GrowingTextEdit* notesField() const { return m_notes; }
    GrowingTextEdit* draftField() const { return m_draft; }
    QLineEdit* campaignField() const { return m_campaign; }
    QLineEdit* publishedField() const { return m_published; }
    QPushButton* createLinkButton() const { return m_createLink; }

private:
    void updateConfirm();

    Arguments m_arguments;
    GrowthAction m_working;
    GrowingTextEdit* m_title = nullptr;
    QLineEdit* m_channel = nullptr;
    QComboBox* m_week = nullptr;
    QComboBox* m_priority = nullptr;
    GrowingTextEdit* m_notes = nullptr;
    GrowingTextEdit* m_draft = nullptr;
    QLineEdit* m_campaign = nullptr;
    QLineEdit* m_published = nullptr;
    QPushButton* m_createLink = nullptr;
};

} // namespace Quillstar
