/*
 * Builds the widgets of the AI settings tab around an AISettingsForm it owns and keeps them in
 * step with it. User actions flow one way: chooser activations, typed text, and switch and button
 * clicks call the form's setters and actions. Everything flows back through refresh. The form's
 * changed signal triggers it, and it rereads every value, visibility and enabled state from the
 * form. Picker signals swap the model picker widgets in their slots. The import button opens a
 * sheet from m_importSheetFactory when one is set. The sheet is aimed at the standard user
 * defaults and the shared keyring store unless setImportTargets names others.
 */
#include "ai_settings_view.h"

#include "agents/keyring_secret_store.h"
#include "ai_settings/ai_model_picker.h"
#include "ai_settings/ai_settings_form.h"
#include "data/user_defaults.h"
#include "kit/activity_indicator.h"
#include "kit/chooser_group_title.h"
#include "kit/divider.h"
#include "kit/form_row.h"
#include "kit/form_section.h"
#include "kit/prominent_button.h"
#include "kit/scroll_pane.h"
#include "kit/settings_window_expansion.h"
#include "kit/symbol_view.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"
#include "kit/toggle_switch.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// Form constants are UTF-8 C strings, some with non-ASCII text such as the ellipsis in "Testing…",
// so they are decoded as UTF-8 rather than Latin-1.
QString text(const char* sentence)
{
    return QString::fromUtf8(sentence);
}

// Shared by the Saved mark and each test row's symbol.
constexpr int symbolSize = 14;

// Makes a field findable by object name and labelled for accessibility; a secure field masks its
// text, as the API key fields need, and a null placeholder leaves none.
QLineEdit* textField(const char* objectName, const char* label, const char* placeholder = nullptr, bool secure = false)
{
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(objectName));
    field->setAccessibleName(text(label));
    if (placeholder)
        field->setPlaceholderText(text(placeholder));
    if (secure)
        field->setEchoMode(QLineEdit::Password);
    return field;
}

// Refresh calls this for every field on every change; setText emits textChanged but not
// textEdited, so writing a value back never reaches the form's setter again.
void showText(QLineEdit* field, const QString& value)
{
    // Only a change from elsewhere is written back, so typing keeps its cursor.
    if (field->text() != value)
        field->setText(value);
}

// The chooser's entries: a first entry, then each group under its title.
void fillChoices(QComboBox* chooser, const AISettingsForm::Choices& choices)
{
    // The chooser is rebuilt only when its ids change, so the many refreshes while the user types
    // leave its model and popup alone. The ids of the first entry and both groups are joined with
    // spaces: first "none", plans ["a"] and accounts ["b"] give "none a b". Titles are not part of
    // the key, so a title change alone does not rebuild.
    QStringList signature;
    if (choices.first)
        signature << choices.first->id;
    for (const auto& choice : choices.plans + choices.apiAccounts)
        signature << choice.id;
    const QString key = signature.join(QLatin1Char(' '));
    // An unset property reads as an empty string, so the count check forces the first build even
    // when the ids join to an empty key.
    if (chooser->property("choices").toString() == key && chooser->count() > 0)
        return;
    chooser->setProperty("choices", key);

    // Replacing the model and its current index emits no signals from the chooser while the
    // blocker lives.
    const QSignalBlocker blocker(chooser);
    auto* model = new QStandardItemModel(chooser);
    auto add = [&](const AISettingsForm::Choice& choice) {
        auto* item = new QStandardItem(choice.title);
        // The id travels under Qt::UserRole; choose and the activated handlers read it back from
        // there.
        item->setData(choice.id, Qt::UserRole);
        model->appendRow(item);
    };
    // An empty group adds nothing, not even its title row.
    auto group = [&](const char* title, const QList<AISettingsForm::Choice>& entries) {
        if (entries.isEmpty())
            return;
        model->appendRow(ChooserGroupTitle::item(text(title)));
        for (const auto& entry : entries)
            add(entry);
    };
    if (choices.first)
        add(*choices.first);
    group(AISettingsForm::plansGroup, choices.plans);
    group(AISettingsForm::apiAccountsGroup, choices.apiAccounts);
    chooser->setModel(model);
    ChooserGroupTitle::install(chooser);
}

// Selects by id without emitting index signals; an id not among the entries makes findData return
// -1, which leaves the chooser with no current item.
void choose(QComboBox* chooser, const QString& id)
{
    const QSignalBlocker blocker(chooser);
    chooser->setCurrentIndex(chooser->findData(id, Qt::UserRole));
}

QComboBox* chooser(const char* objectName, const char* accessibleName)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(objectName));
    combo->setAccessibleName(text(accessibleName));
    return combo;
}

// The saved tool path of a connection, with the way to clear it.
QWidget* toolPathBlock(QLabel*& path, QPushButton*& clear, const char* clearName)
{
    // Hands the path label and Clear button back through the reference parameters so refresh can
    // fill and show them later.
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new TextLabel(text(AISettingsForm::toolPathLabel), Theme::TextStyle::body), 1);
    clear = new QPushButton(text(AISettingsForm::toolPathClear));
    clear->setObjectName(QString::fromLatin1(clearName));
    // Not auto-default, so focusing it never makes it the button that Return presses.
    clear->setAutoDefault(false);
    top->addWidget(clear);
    column->addLayout(top);
    path = new QLabel;
    // A path is shown literally and can be selected for copying, but not edited here.
    path->setTextFormat(Qt::PlainText);
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    path->setWordWrap(true);
    path->setFont(Theme::font(Theme::TextStyle::callout));
    column->addWidget(path);
    auto* note = new TextLabel(text(AISettingsForm::toolPathFooter), Theme::TextStyle::caption, Theme::Tone::secondary);
    note->setWordWrap(true);
    column->addWidget(note);
    return block;
}

} // namespace

// Import targets start as the standard user defaults and the shared keyring store;
// setImportTargets may replace them before an import.
AISettingsView::AISettingsView(AISettings& settings, AIUsageStore& usage, QWidget* parent)
    : QWidget(parent)
    , m_form(new AISettingsForm(settings, usage, this))
    , m_importDefaults(&UserDefaults::standard())
    , m_importSecrets(QSAgents::KeyringSecretStore::shared())
{
    setObjectName(QStringLiteral("aiSettings"));
    // Behind everything: asks the settings window to grow while tests show.
    m_expansion = new SettingsWindowExpansion(this);
    m_expansion->lower();

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // Only the four sections scroll; the test area and status bar below stay in view whatever the
    // scroll position.
    auto* scroll = new ScrollPane;
    m_grouped = new QWidget;
    m_grouped->setObjectName(QStringLiteral("groupedForm"));
    auto* column = new QVBoxLayout(m_grouped);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(18);
    column->addWidget(buildImportSection());
    column->addWidget(buildConnectionSection());
    column->addWidget(buildCostSection());
    column->addWidget(buildPlanningSection());
    column->addStretch(1);
    scroll->setWidget(m_grouped);
    stack->addWidget(scroll, 1);

    stack->addWidget(new Divider);
    stack->addWidget(buildTestArea());
    stack->addWidget(new Divider);
    stack->addWidget(buildStatusBar());

    // window() returns the view itself when it has no parent window; then nothing is closed.
    m_form->dismiss = [this] {
        QWidget* settingsWindow = window();
        if (settingsWindow && settingsWindow != this)
            settingsWindow->close();
    };
    // Every form change triggers a full refresh; pickers are swapped separately because the form
    // replaces their models.
    connect(m_form, &AISettingsForm::changed, this, &AISettingsView::refresh);
    connect(m_form, &AISettingsForm::researchPickerChanged, this, &AISettingsView::replaceResearchPicker);
    connect(m_form, &AISettingsForm::planningPickerChanged, this, &AISettingsView::replacePlanningPicker);
    // Any picker the form already holds predates these connections, so it is placed by hand, and
    // refresh then shows the first state.
    replaceResearchPicker();
    replacePlanningPicker();
    refresh();
}

// Only sheets opened afterwards get these targets; only a pointer to the defaults is kept, so that
// UserDefaults must still exist when startImport runs.
void AISettingsView::setImportTargets(UserDefaults& defaults, std::shared_ptr<QSAgents::SecretStore> secrets)
{
    m_importDefaults = &defaults;
    m_importSecrets = std::move(secrets);
}

QWidget* AISettingsView::buildImportSection()
{
    auto* section = new FormSection;
    auto* content = new QWidget;
    auto* lines = new QVBoxLayout(content);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    m_import = new QPushButton(text(AISettingsForm::importTitle));
    m_import->setObjectName(QStringLiteral("importAISettings"));
    m_import->setAutoDefault(false);
    connect(m_import, &QPushButton::clicked, this, &AISettingsView::startImport);
    lines->addWidget(m_import, 0, Qt::AlignLeft);
    m_importStatus = new QLabel;
    m_importStatus->setObjectName(QStringLiteral("importStatus"));
    m_importStatus->setTextFormat(Qt::PlainText);
    m_importStatus->setWordWrap(true);
    m_importStatus->setFont(Theme::font(Theme::TextStyle::callout));
    m_importStatus->setForegroundRole(QPalette::PlaceholderText);
    m_importStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_importStatus->hide();
    lines->addWidget(m_importStatus);
    section->addRow(content);
    return section;
}

void AISettingsView::startImport()
{
    // Without a factory the import button does nothing.
    if (!m_importSheetFactory)
        return;
    // A sheet still open from an earlier click is deleted first; the QPointer is already null if
    // that sheet has closed, since it deletes itself on close.
    delete m_importSheet.data();
    QDialog* sheet = m_importSheetFactory(*m_form, *m_importDefaults, m_importSecrets, this);
    // The factory may decline by returning null, and then nothing opens.
    if (!sheet)
        return;
    sheet->setObjectName(QStringLiteral("aiImportSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_importSheet = sheet;
    // open() shows the sheet window-modal and returns at once.
    sheet->open();
}

QWidget* AISettingsView::buildConnectionSection()
{
    auto* section = new FormSection(text(AISettingsForm::connectionHeader));
    m_connection = chooser("connection", AISettingsForm::connectionAccessibleName);
    section->addRow(text(AISettingsForm::connectionLabel), m_connection);
    // activated fires only on a user's choice, not on choose() during refresh, so the form sees
    // real selections only.
    connect(m_connection, &QComboBox::activated, this,
            [this](int index) { m_form->setSelectedID(m_connection->itemData(index).toString()); });

    m_apiKey = textField("apiKey", AISettingsForm::apiKeyLabel, AISettingsForm::apiKeyPlaceholder, true);
    // Kept so refresh can hide the key row for connections without a key.
    m_apiKeyRow = section->addRow(text(AISettingsForm::apiKeyLabel), m_apiKey);
    // textEdited fires on typing only, so showText's writes never loop back into the form.
    connect(m_apiKey, &QLineEdit::textEdited, m_form, &AISettingsForm::setApiKey);

    // An empty slot; replaceResearchPicker puts the current picker widget in it.
    auto* pickerSlot = new QWidget;
    m_researchPickerSlot = new QVBoxLayout(pickerSlot);
    m_researchPickerSlot->setContentsMargins(0, 0, 0, 0);
    section->addBlock(pickerSlot);

    // The row stays hidden unless the connection has a saved tool path.
    m_researchToolRow = section->addRow(toolPathBlock(m_researchToolPath, m_researchToolClear, "clearResearchTool"));
    connect(m_researchToolClear, &QPushButton::clicked, m_form, &AISettingsForm::clearResearchToolPath);

    m_fallback = chooser("fallback", AISettingsForm::fallbackLabel);
    section->addRow(text(AISettingsForm::fallbackLabel), m_fallback);
    connect(m_fallback, &QComboBox::activated, this,
            [this](int index) { m_form->setFallbackID(m_fallback->itemData(index).toString()); });

    // Created empty; refresh sets the role and key footers from the form.
    m_roleFooter = section->addFooter(QString());
    m_keyFooter = section->addFooter(QString());
    return section;
}

QWidget* AISettingsView::buildCostSection()
{
    // The whole section is shown only for connections that use an API key.
    m_costSection = new FormSection(text(AISettingsForm::costHeader));
    m_costSection->setObjectName(QStringLiteral("costSection"));
    m_inputPrice = textField("inputPrice", AISettingsForm::inputPriceLabel);
    m_outputPrice = textField("outputPrice", AISettingsForm::outputPriceLabel);
    m_budget = textField("budget", AISettingsForm::budgetLabel, AISettingsForm::budgetPlaceholder);
    m_costSection->addRow(text(AISettingsForm::inputPriceLabel), m_inputPrice);
    m_costSection->addRow(text(AISettingsForm::outputPriceLabel), m_outputPrice);
    m_costSection->addRow(text(AISettingsForm::budgetLabel), m_budget);
    // Right-aligned usage figure; its text comes from usageText on each refresh.
    m_usage = new TextLabel(QString(), Theme::TextStyle::body, Theme::Tone::secondary);
    m_usage->setObjectName(QStringLiteral("usage"));
    m_usage->setAlignment(Qt::AlignRight);
    m_costSection->addRow(text(AISettingsForm::usedLabel), m_usage);
    m_costSection->addFooter(text(AISettingsForm::costFooter));
    connect(m_inputPrice, &QLineEdit::textEdited, m_form, &AISettingsForm::setInputPrice);
    connect(m_outputPrice, &QLineEdit::textEdited, m_form, &AISettingsForm::setOutputPrice);
    connect(m_budget, &QLineEdit::textEdited, m_form, &AISettingsForm::setBudget);
    return m_costSection;
}

QWidget* AISettingsView::buildPlanningSection()
{
    auto* section = new FormSection;
    // clicked carries the new checked state into setSeparatePlanning; setChecked in refresh does
    // not emit clicked, so the switch never echoes the form back.
    m_separatePlanning = new ToggleSwitch;
    m_separatePlanning->setObjectName(QStringLiteral("separatePlanning"));
    m_separatePlanning->setAccessibleName(text(AISettingsForm::separatePlanningLabel));
    section->addRow(text(AISettingsForm::separatePlanningLabel), m_separatePlanning);
    connect(m_separatePlanning, &QAbstractButton::clicked, m_form, &AISettingsForm::setSeparatePlanning);

    m_planningConnection = chooser("planningConnection", AISettingsForm::planningAccessibleName);
    // Hidden while separate planning is off.
    m_planningConnectionRow = section->addRow(text(AISettingsForm::connectionLabel), m_planningConnection);
    connect(m_planningConnection, &QComboBox::activated, this,
            [this](int index) { m_form->setPlanningID(m_planningConnection->itemData(index).toString()); });

    auto* pickerSlot = new QWidget;
    m_planningPickerSlot = new QVBoxLayout(pickerSlot);
    m_planningPickerSlot->setContentsMargins(0, 0, 0, 0);
    section->addBlock(pickerSlot);

    m_planningToolRow = section->addRow(toolPathBlock(m_planningToolPath, m_planningToolClear, "clearPlanningTool"));
    connect(m_planningToolClear, &QPushButton::clicked, m_form, &AISettingsForm::clearPlanningToolPath);

    m_planningKey = textField("planningKey", AISettingsForm::apiKeyLabel, AISettingsForm::apiKeyPlaceholder, true);
    m_planningInput = textField("planningInput", AISettingsForm::inputPriceLabel);
    m_planningOutput = textField("planningOutput", AISettingsForm::outputPriceLabel);
    m_planningBudget = textField("planningBudget", AISettingsForm::budgetLabel, AISettingsForm::budgetPlaceholder);
    // The key, price and budget rows hide and show as one: only when separate planning is on and
    // its connection uses a key.
    m_planningKeyRows = {
        section->addRow(text(AISettingsForm::apiKeyLabel), m_planningKey),
        section->addRow(text(AISettingsForm::inputPriceLabel), m_planningInput),
        section->addRow(text(AISettingsForm::outputPriceLabel), m_planningOutput),
        section->addRow(text(AISettingsForm::budgetLabel), m_planningBudget),
    };
    connect(m_planningKey, &QLineEdit::textEdited, m_form, &AISettingsForm::setPlanningKey);
    connect(m_planningInput, &QLineEdit::textEdited, m_form, &AISettingsForm::setPlanningInput);
    connect(m_planningOutput, &QLineEdit::textEdited, m_form, &AISettingsForm::setPlanningOutput);
    connect(m_planningBudget, &QLineEdit::textEdited, m_form, &AISettingsForm::setPlanningBudget);

    auto* testBlock = new QWidget;
    auto* testRow = new QHBoxLayout(testBlock);
    testRow->setContentsMargins(0, 0, 0, 0);
    // Its title is set by refresh, which switches it to the testing title while any test runs.
    m_planningTest = new QPushButton;
    m_planningTest->setObjectName(QStringLiteral("testPlanning"));
    m_planningTest->setAutoDefault(false);
    testRow->addStretch(1);
    testRow->addWidget(m_planningTest);
    // Visible only while separate planning is on.
    m_planningTestRow = section->addRow(testBlock);
    connect(m_planningTest, &QPushButton::clicked, this, [this] { m_form->testConnection(true); });
    return section;
}

// A fixed-height strip outside the scroll area: header and test button, the checked connection's
// name, a progress line while testing, one row per finished check, and a note shown when there is
// nothing else.
QWidget* AISettingsView::buildTestArea()
{
    auto* area = new QWidget;
    area->setObjectName(QStringLiteral("testArea"));
    // A fixed vertical policy keeps the strip at its content height, so the scroll pane above
    // takes any spare room.
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(20, 14, 20, 14);
    column->setSpacing(10);

    auto* top = new QHBoxLayout;
    top->addWidget(new TextLabel(text(AISettingsForm::testHeader), Theme::TextStyle::headline));
    top->addStretch(1);
    m_test = new QPushButton;
    m_test->setObjectName(QStringLiteral("test"));
    m_test->setAutoDefault(false);
    top->addWidget(m_test);
    column->addLayout(top);
    // false tests the research connection; the planning section's button passes true.
    connect(m_test, &QPushButton::clicked, this, [this] { m_form->testConnection(false); });

    m_checkedConnection = new TextLabel(QString(), Theme::TextStyle::callout);
    m_checkedConnection->setWeight(QFont::Bold);
    column->addWidget(m_checkedConnection);

    m_progressRow = new QWidget;
    auto* progress = new QHBoxLayout(m_progressRow);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(8);
    progress->addWidget(new ActivityIndicator(12));
    m_currentCheck = new TextLabel(QString(), Theme::TextStyle::callout, Theme::Tone::secondary);
    progress->addWidget(m_currentCheck, 1);
    column->addWidget(m_progressRow);

    // Rows are added and removed only by refreshCheckRows.
    m_checkRows = new QVBoxLayout;
    m_checkRows->setContentsMargins(0, 0, 0, 0);
    m_checkRows->setSpacing(10);
    column->addLayout(m_checkRows);

    m_testNote = new TextLabel(text(AISettingsForm::testNote), Theme::TextStyle::caption, Theme::Tone::secondary);
    m_testNote->setWordWrap(true);
    column->addWidget(m_testNote);
    return area;
}

// Error text on the left, the Saved mark beside it, and Save on the right.
QWidget* AISettingsView::buildStatusBar()
{
    auto* bar = new QWidget;
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);

    m_error = new QLabel;
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(Theme::font(Theme::TextStyle::callout));
    m_error->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ThemeColours::set(m_error, {QPalette::WindowText}, Theme::red);
    row->addWidget(m_error, 1);

    // Refresh shows this only after a successful save and while no error is set.
    m_savedMark = new QWidget;
    auto* saved = new QHBoxLayout(m_savedMark);
    saved->setContentsMargins(0, 0, 0, 0);
    saved->setSpacing(5);
    saved->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), symbolSize, Theme::Tone::secondary));
    saved->addWidget(new TextLabel(text(AISettingsForm::savedTitle), Theme::TextStyle::callout, Theme::Tone::secondary));
    row->addWidget(m_savedMark);
    row->addStretch(1);

    m_save = new ProminentButton(text(AISettingsForm::saveTitle));
    m_save->setObjectName(QStringLiteral("save"));
    m_save->setDefault(true);
    row->addWidget(m_save);
    // save's bool result is ignored here; the outcome is read back from the form's error and saved
    // values.
    connect(m_save, &QPushButton::clicked, m_form, &AISettingsForm::save);
    // Return saves, as the window's default action.
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Return and keypad Enter both save, but only while focus is within this view; neither
        // needs the Save button focused.
        auto* shortcut = new QShortcut(QKeySequence(key), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // Mirrors the button: Save is disabled while a test runs, so the keys do nothing then.
            if (m_save->isEnabled())
                m_form->save();
        });
    }
    return bar;
}

// The form has already dropped the old model, so its widget is deleted at once; a null model from
// the form leaves the slot empty.
void AISettingsView::replaceResearchPicker()
{
    delete m_researchPicker.data();
    if (AIModelPickerModel* model = m_form->researchPicker()) {
        m_researchPicker = new AIModelPicker(model);
        m_researchPicker->setObjectName(QStringLiteral("researchPicker"));
        m_researchPickerSlot->addWidget(m_researchPicker);
    }
}

void AISettingsView::replacePlanningPicker()
{
    delete m_planningPicker.data();
    if (AIModelPickerModel* model = m_form->planningPicker()) {
        m_planningPicker = new AIModelPicker(model);
        m_planningPicker->setObjectName(QStringLiteral("planningPicker"));
        m_planningPickerSlot->addWidget(m_planningPicker);
    }
    // Unlike the research picker, the planning picker's visibility follows the separate-planning
    // switch, so refresh runs to set it on the new widget.
    refresh();
}

QAbstractButton* AISettingsView::planningSwitch() const
{
    return m_separatePlanning;
}

// Rereads the whole form on every change; each step can repeat harmlessly, and the chooser and
// check-row steps skip rebuilding when nothing changed.
void AISettingsView::refresh()
{
    const AISettingsForm& form = *m_form;
    const bool testing = form.testing();
    // While a test runs the form sections are disabled, so the tested values cannot change; the
    // test area and status bar lie outside them.
    m_grouped->setEnabled(!testing);

    // Entries are refilled before the selection, so choose finds the id among the current entries.
    fillChoices(m_connection, form.connectionChoices());
    choose(m_connection, form.selectedID());
    m_apiKeyRow->setVisible(form.selectedUsesKey());
    showText(m_apiKey, form.apiKey());
    // The QPointer is null when the form has no research model to list.
    if (m_researchPicker)
        m_researchPicker->refresh();
    const QString researchTool = form.researchToolPath();
    // A tool path row appears only for a saved path; once Clear empties it, the row hides on
    // refresh.
    m_researchToolRow->setVisible(!researchTool.isEmpty());
    m_researchToolPath->setText(researchTool);
    fillChoices(m_fallback, form.fallbackChoices());
    choose(m_fallback, form.fallbackID());
    m_roleFooter->setText(form.roleFooter());
    m_keyFooter->setText(form.keyFooter());

    // Prices, budget and usage apply only to key-based connections, like the key row above.
    m_costSection->setVisible(form.selectedUsesKey());
    showText(m_inputPrice, form.inputPrice());
    showText(m_outputPrice, form.outputPrice());
    showText(m_budget, form.budget());
    m_usage->setText(form.usageText());

    const bool separate = form.separatePlanning();
    // setChecked emits toggled but not clicked, so this does not call back into the form.
    m_separatePlanning->setChecked(separate);
    m_planningConnectionRow->setVisible(separate);
    fillChoices(m_planningConnection, form.planningChoices());
    choose(m_planningConnection, form.planningID());
    if (m_planningPicker) {
        m_planningPicker->setVisible(separate);
        m_planningPicker->refresh();
    }
    const QString planningTool = form.planningToolPath();
    m_planningToolRow->setVisible(separate && !planningTool.isEmpty());
    m_planningToolPath->setText(planningTool);
    // Each of the four planning rows follows the same rule.
    for (FormRow* row : m_planningKeyRows)
        row->setVisible(separate && form.planningUsesKey());
    showText(m_planningKey, form.planningKey());
    showText(m_planningInput, form.planningInput());
    showText(m_planningOutput, form.planningOutput());
    showText(m_planningBudget, form.planningBudget());
    m_planningTestRow->setVisible(separate);
    // Either test button shows the testing title while any test runs, research or planning.
    m_planningTest->setText(text(testing ? AISettingsForm::testingTitle : AISettingsForm::testPlanningTitle));
    m_planningTest->setEnabled(form.canTestPlanning());

    m_test->setText(text(testing ? AISettingsForm::testingTitle : AISettingsForm::testTitle));
    m_test->setEnabled(form.canTest());
    m_checkedConnection->setText(form.checkedConnection());
    m_checkedConnection->setVisible(testing || !form.checks().isEmpty());
    m_progressRow->setVisible(testing);
    // Until the form names the first check, the progress line reads "Starting…".
    m_currentCheck->setText(form.currentCheck().isEmpty() ? text(AISettingsForm::startingCheck) : form.currentCheck());
    refreshCheckRows();
    // The note about test requests shows only when idle with no rows.
    m_testNote->setVisible(form.checks().isEmpty() && !testing);

    // Error wins over Saved: the mark hides whenever an error is set, matching statusText.
    m_error->setText(form.error().value_or(QString()));
    m_importStatus->setVisible(form.importStatus().has_value());
    m_importStatus->setText(form.importStatus().value_or(QString()));
    m_error->setVisible(form.error().has_value());
    m_savedMark->setVisible(!form.error() && form.saved());
    m_save->setEnabled(!testing);

    // While expanded, setExpanded(true) is sent on every refresh as rows come and go; a collapse
    // is sent once, on the transition.
    if (form.expanded() != m_expansion->expanded() || form.expanded())
        m_expansion->setExpanded(form.expanded());
    update();
}

// Rebuilds the check rows only when the form's list differs from the one last drawn, so unrelated
// refreshes keep the existing widgets.
void AISettingsView::refreshCheckRows()
{
    const QList<QSAgents::ConnectionCheck>& checks = m_form->checks();
    if (checks == m_shownChecks)
        return;
    m_shownChecks = checks;
    // takeAt(0) returns null once the layout is empty; each row widget is deleted along with its
    // layout item.
    while (QLayoutItem* item = m_checkRows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QSAgents::ConnectionCheck& check : checks) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("checkRow"));
        auto* column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        // A pass draws a green check and name, a failure a red cross and name; the detail below is
        // secondary caption text.
        const ThemeColours::Colour color = check.passed ? ThemeColours::Colour(Theme::green) : ThemeColours::Colour(Theme::red);
        auto* title = new QHBoxLayout;
        title->setSpacing(6);
        title->addWidget(new SymbolView(check.passed ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("xmark.circle.fill"),
                                        symbolSize, color));
        // Plain text, so a check name is never read as markup.
        auto* name = new QLabel(check.name);
        name->setObjectName(QStringLiteral("checkName"));
        name->setTextFormat(Qt::PlainText);
        name->setFont(Theme::font(Theme::TextStyle::body, QFont::Medium));
        ThemeColours::set(name, {QPalette::WindowText}, color);
        title->addWidget(name);
        title->addStretch(1);
        column->addLayout(title);
        auto* detail = new TextLabel(check.detail, Theme::TextStyle::caption, Theme::Tone::secondary);
        detail->setObjectName(QStringLiteral("checkDetail"));
        detail->setWordWrap(true);
        column->addWidget(detail);
        m_checkRows->addWidget(row);
    }
}

// Error first, then Saved, else empty: the same priority the status bar shows.
QString AISettingsView::statusText() const
{
    if (m_form->error())
        return *m_form->error();
    return m_form->saved() ? text(AISettingsForm::savedTitle) : QString();
}

// The test area as lines of text. isVisibleTo judges visibility against this view, so hidden parts
// are skipped even before the window is shown. Each drawn check adds two lines: a passing check
// named "Model" gives "passed Model", then its detail.
QStringList AISettingsView::testAreaTexts() const
{
    QStringList lines;
    if (m_checkedConnection->isVisibleTo(this))
        lines << m_checkedConnection->text();
    if (m_progressRow->isVisibleTo(this))
        lines << m_currentCheck->text();
    // Uses m_shownChecks, the rows actually drawn, rather than the form's current list.
    for (const QSAgents::ConnectionCheck& check : m_shownChecks)
        lines << (check.passed ? QStringLiteral("passed ") : QStringLiteral("failed ")) + check.name << check.detail;
    if (m_testNote->isVisibleTo(this))
        lines << m_testNote->text();
    return lines;
}

} // namespace Quillstar
