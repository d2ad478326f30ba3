#pragma once

#include "data/growth_action.h"

#include <QWidget>
#include <functional>

class QHBoxLayout;

namespace Quillstar {

class TessarynHandoffStore;

// The line under a handed-over action: where it stands in the companion and
// the next step ("Choose Product…" to send it again, or "Open Tessaryn").
// It follows the store; while the action has no status it hides itself.
class TessarynStatusLine : public QWidget {
    Q_OBJECT

public:
    // `resend` opens the send sheet again; `openTessaryn` starts the
    // companion and `installed` says whether it is installed here (by
    // default the companion's desktop entry decides both).
    TessarynStatusLine(TessarynHandoffStore& handoffs, const GrowthAction& action, std::function<void()> resend,
                       std::function<void()> openTessaryn = {}, std::function<bool()> installed = {},
                       QWidget* parent = nullptr);

    // The action as stored now (its hand-off record may have changed).
    void setAction(const GrowthAction& action);

private:
    void rebuild();

    TessarynHandoffStore& m_handoffs;
    GrowthAction m_action;
    std::function<void()> m_resend;
    std::function<void()> m_openTessaryn;
    std::function<bool()> m_installed;
    QHBoxLayout* m_row;
};

} // namespace Quillstar
