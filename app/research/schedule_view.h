#pragma once

#include "core/calendar.h"
#include "core/date.h"
#include "schedule_sheet_state.h"
#include "schedule_store.h"
#include "kit/sheet_scaffold.h"

#include <QList>
#include <functional>

class QComboBox;
class QMessageBox;

namespace Quillstar {

class AISettings;
class TextLabel;
class ToggleButton;
class ToggleSwitch;

// The sheet that switches a product's weekly research on or off and picks its
// days and hour. Saving a switched-on schedule asks for consent first; the
// sheet closes once the schedule store has written it.
class ScheduleView : public SheetScaffold {
    Q_OBJECT

public:
    ScheduleView(const Product& product, ScheduleStore& store, AISettings& ai, QWidget* parent = nullptr,
                 ScheduleClock clock = {});

    const ScheduleSheetState& state() const { return m_state; }
    ToggleSwitch* enabledSwitch() const { return m_switch; }
    const QList<ToggleButton*>& dayButtons() const { return m_days; }
    QComboBox* timePicker() const { return m_time; }
    QWidget* scheduleSection() const { return m_section; }
    // The consent alert while it is shown.
    QMessageBox* consent() const { return m_consent; }

private:
    void refresh();
    void confirm();
    void save();

    ScheduleSheetState m_state;
    ScheduleStore& m_store;
    AISettings& m_ai;
    ScheduleClock m_clock;
    ToggleSwitch* m_switch;
    QWidget* m_section;
    QList<ToggleButton*> m_days;
    QComboBox* m_time;
    QMessageBox* m_consent = nullptr;
};

} // namespace Quillstar
