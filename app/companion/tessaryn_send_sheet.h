#pragma once

#include "companion/tessaryn_product.h"
#include "companion/tessaryn_send_sheet_model.h"

#include <QDialog>
#include <functional>

class QStackedLayout;
class QVBoxLayout;

namespace Quillstar {

class SheetScaffold;
class TessarynHandoffStore;

// Sends one growth action to the companion: the choice of its companion
// product while the companion is there, otherwise a teaser of what it would
// do. It switches between the two whenever the companion comes or goes.
class TessarynSendSheet : public QDialog {
    Q_OBJECT

public:
    static constexpr int width = 520;
    static constexpr int formHeight = 440;
    static constexpr int teaserHeight = 400;

    // `send` runs the send with the chosen companion product; the presenter
    // closes the sheet after a successful one. `openWebsite` opens the
    // companion's web site.
    TessarynSendSheet(const GrowthAction& action, const Product& product, TessarynHandoffStore& handoffs,
                      std::function<void(const TessarynProduct&)> send, std::function<void()> openWebsite,
                      QWidget* parent = nullptr);

    const TessarynSendSheetModel& model() const { return m_model; }
    SheetScaffold* form() const { return m_form; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void fillForm();

    TessarynSendSheetModel m_model;
    TessarynHandoffStore& m_handoffs;
    std::function<void(const TessarynProduct&)> m_send;
    std::function<void()> m_openWebsite;
    QString m_actionTitle;
    QStackedLayout* m_pages;
    SheetScaffold* m_form;
    QWidget* m_formContent = nullptr;
    QWidget* m_teaser;
};

} // namespace Quillstar
