/*
 * Builds the sheet that edits a product's research schedule from a switch, seven day toggles and
 * an hour picker, with the choices themselves held in ScheduleSheetState. Each control change
 * writes to that state, and refresh() copies the state back onto the widgets: section visibility,
 * day checks, sheet height and the confirm button. Confirming saves at once, unless the state asks
 * for consent. In that case it first opens a single consent box and saves only when its allow
 * button was clicked. save() closes the sheet only when the store accepts the schedule.
 */
#include "schedule_view.h"

#include "ai_settings/ai_settings.h"
#include "core/locale_text.h"
#include "core/wall_clock.h"
#include "kit/form_row.h"
#include "kit/form_section.h"
#include "kit/toggle_button.h"
#include "kit/toggle_switch.h"
#include "schedule_store.h"
#include "kit/text_label.h"
#include "kit/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillstar {

ScheduleView::ScheduleView(const Product& product, ScheduleStore& store, AISettings& ai, QWidget* parent, ScheduleClock clock)
    : SheetScaffold(QString::fromUtf8(ScheduleSheetState::title), ScheduleSheetState::width,
                    ScheduleSheetState::heightOff, QString::fromUtf8(ScheduleSheetState::confirmTitle), parent),
      m_state(product, store.schedules()), m_store(store), m_ai(ai), m_clock(std::move(clock))
{
    // An unset calendar function falls back to the current calendar, so the calls below never need
    // a null check.
    if (!m_clock.calendar)
        m_clock.calendar = &QSCore::Calendar::current;
    const QSCore::Calendar calendar = m_clock.calendar();

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 12, 20, 12);
    body->setSpacing(16);
    content()->addLayout(body);

    auto* switchSection = new FormSection;
    m_switch = new ToggleSwitch;
    m_switch->setChecked(m_state.enabled());
    m_switch->setAccessibleName(m_state.switchLabel());
    switchSection->addRow(m_state.switchLabel(), m_switch);
    body->addWidget(switchSection);

    auto* section = new FormSection;
    m_section = section;
    auto* dayRow = new QWidget;
    auto* dayLine = new QHBoxLayout(dayRow);
    dayLine->setContentsMargins(0, 0, 0, 0);
    dayLine->setSpacing(4);
    const QStringList symbols = QSCore::LocaleText::shortWeekdaySymbols(calendar);
    // Weekdays run 1 to 7 to match the numbers in selectedDays, and symbol index weekday - 1
    // labels each one. For example, the third button stands for weekday 3, the same mapping
    // refresh() uses with index + 1.
    for (qint64 weekday = 1; weekday <= 7; ++weekday) {
        auto* day = new ToggleButton(symbols.value(int(weekday - 1)));
        day->setChecked(m_state.selectedDays().contains(weekday));
        // weekday is captured by value, so each button toggles only its own day.
        connect(day, &ToggleButton::clicked, this, [this, weekday] {
            m_state.toggleDay(weekday);
            refresh();
        });
        m_days.append(day);
        dayLine->addWidget(day);
    }
    section->addRow(QString::fromUtf8(ScheduleSheetState::daysLabel), dayRow);
    m_time = new QComboBox;
    m_time->setAccessibleName(QString::fromUtf8(ScheduleSheetState::timeLabel));
    const QSCore::Date now = m_clock.now();
    // Item index equals the hour it shows, so index 9 is 9 o'clock. Each label is today's date at
    // that hour in the locale's short time format, all built from the single `now` read above.
    for (int hour = 0; hour < 24; ++hour)
        m_time->addItem(QSCore::LocaleText::shortTime(QSCore::WallClock::todayAt(hour, now, calendar), calendar));
    // Set before the currentIndexChanged connection below, so the initial selection does not call
    // setHour.
    m_time->setCurrentIndex(m_state.hour());
    section->addRow(QString::fromUtf8(ScheduleSheetState::timeLabel), m_time);
    TextLabel* footer = section->addFooter(QString::fromUtf8(ScheduleSheetState::footer));
    footer->setAlignment(Qt::AlignLeft);
    body->addWidget(section);
    body->addStretch(1);

    // Connected after the initial setChecked, so building the sheet does not fire setEnabled.
    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) {
        m_state.setEnabled(on);
        refresh();
    });
    // An hour change only updates the state and does not call refresh().
    connect(m_time, &QComboBox::currentIndexChanged, this, [this](int hour) { m_state.setHour(hour); });
    setOnConfirm([this] { confirm(); });
    // Brings section visibility, size and the confirm button in line with the loaded state before
    // the sheet shows.
    refresh();
}

void ScheduleView::refresh()
{
    m_section->setVisible(m_state.enabled());
    for (qsizetype index = 0; index < m_days.size(); ++index)
        m_days[index]->setChecked(m_state.selectedDays().contains(index + 1));
    setFixedSize(ScheduleSheetState::width, m_state.height());
    setConfirmDisabled(m_state.confirmDisabled());
}

void ScheduleView::confirm()
{
    // Repeats the disabled check, because confirm() is reached through the scaffold's confirm
    // callback.
    if (m_state.confirmDisabled())
        return;
    if (!m_state.needsConsent()) {
        save();
        return;
    }
    // A consent box is already open, and this stops a second one from stacking on top of it.
    if (m_consent)
        return;
    const QString title = QString::fromUtf8(ScheduleSheetState::consentTitle);
    // The title doubles as window title and main text; the informative text carries the state's
    // message with the AI label.
    m_consent = new QMessageBox(QMessageBox::Question, title, title, QMessageBox::NoButton, this);
    m_consent->setTextFormat(Qt::PlainText);
    m_consent->setInformativeText(m_state.consentMessage(m_ai.label()));
    m_consent->addButton(QString::fromUtf8(ScheduleSheetState::consentCancel), QMessageBox::RejectRole);
    QPushButton* allow = m_consent->addButton(QString::fromUtf8(ScheduleSheetState::consentAllow), QMessageBox::AcceptRole);
    m_consent->setDefaultButton(allow);
    // The box deletes itself on close. The finished handler reads clickedButton before clearing
    // m_consent, so consent() returns null afterwards and a later confirm can open a new box.
    m_consent->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_consent, &QMessageBox::finished, this, [this, allow] {
        const bool allowed = m_consent->clickedButton() == allow;
        m_consent = nullptr;
        if (allowed)
            save();
    });
    // open() shows the box window-modal and returns at once; the answer arrives only through the
    // finished handler.
    m_consent->open();
}

void ScheduleView::save()
{
    // The schedule combines the sheet's choices with the current time and the AI's selected id,
    // model and routing signature.
    const ProductSchedule schedule =
        m_state.schedule(m_clock.now(), {m_ai.selectedID(), m_ai.model(), m_ai.routingSignature()});
    // A refused write keeps the sheet open with the user's choices; the store
    // says why through the main window's alert.
    if (m_store.save(schedule))
        accept();
}

} // namespace Quillstar
