/*
 * Builds the sheet for choosing AI connections: one toggle per connection in a scrolling section,
 * a toggle for copying keys that shows or hides the keyring note, and the fixed notes. The toggles
 * write straight into TessarynAIImportModel and update the confirm button; confirm passes the
 * chosen list and the copy-keys choice to the callback. start connects this to the rest: it reads
 * the preview, reports a failure to the form, or else builds a sheet whose callback runs apply,
 * reports the result line and accepts the dialog.
 */
#include "tessaryn_ai_import_sheet.h"

#include "tessaryn_ai_import.h"
#include "tessaryn_import.h"

#include "ai_settings/ai_settings_form.h"
#include "kit/form_section.h"
#include "kit/scroll_pane.h"
#include "kit/text_label.h"
#include "kit/toggle_switch.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

using Model = TessarynAIImportModel;

// A word-wrapped secondary label for the sheet's longer fixed texts.
TextLabel* note(const char* text, Theme::TextStyle style)
{
    auto* label = new TextLabel(QString::fromUtf8(text), style, Theme::Tone::secondary);
    label->setWordWrap(true);
    return label;
}

} // namespace

TessarynAIImportSheet::TessarynAIImportSheet(
    QList<ImportedAIConnection> items, std::function<void(const QList<ImportedAIConnection>&, bool)> confirm,
    QWidget* parent)
    : SheetScaffold(QString::fromUtf8(Model::title), width, height, QString::fromUtf8(Model::importTitle), parent)
    , m_model(std::move(items))
    , m_confirm(std::move(confirm))
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(24, 8, 24, 8);
    column->setSpacing(14);
    content()->addLayout(column, 1);
    column->addWidget(note(Model::introduction, Theme::TextStyle::body));
    // Installed before the empty branch; the canImport check also stops a confirm that arrives
    // with nothing chosen.
    setOnConfirm([this] {
        if (m_model.canImport() && m_confirm)
            m_confirm(m_model.chosen(), m_model.copyKeys());
    });

    // With no connections nothing else is built, so m_keyringPrompt stays null and confirm is
    // disabled here directly.
    if (m_model.items().isEmpty()) {
        auto* empty = note(Model::nothingFound, Theme::TextStyle::body);
        empty->setObjectName(QStringLiteral("nothingFound"));
        column->addWidget(empty);
        column->addStretch(1);
        setConfirmDisabled(true);
        return;
    }

    auto* list = new FormSection;
    for (const ImportedAIConnection& item : m_model.items()) {
        auto* labels = new QWidget;
        auto* lines = new QVBoxLayout(labels);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(3);
        lines->addWidget(new TextLabel(Model::rowTitle(item), Theme::TextStyle::body));
        lines->addWidget(new TextLabel(Model::rowDetail(item), Theme::TextStyle::caption, Theme::Tone::secondary));
        auto* toggle = new ToggleSwitch;
        toggle->setObjectName(QStringLiteral("connection-") + item.id());
        // Every toggle starts on, since the model starts with every id selected.
        toggle->setChecked(m_model.isSelected(item.id()));
        connect(toggle, &ToggleSwitch::toggled, this, [this, id = item.id()](bool on) {
            m_model.setSelected(id, on);
            // Only the confirm button depends on the selection, so it is the only control updated
            // here.
            setConfirmDisabled(!m_model.canImport());
        });
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(labels, 1);
        line->addWidget(toggle, 0, Qt::AlignVCenter);
        list->addRow(row);
    }
    // The rows keep their height; the list scrolls when there are many.
    auto* listColumn = new QWidget;
    auto* listLayout = new QVBoxLayout(listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(list);
    listLayout->addStretch(1);
    // The viewport paints no background, so the sheet shows behind the section.
    auto* scroll = new ScrollPane(listColumn);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(new TextLabel(QString::fromUtf8(Model::copyKeysTitle), Theme::TextStyle::body), 1);
    auto* copyKeys = new ToggleSwitch;
    copyKeys->setObjectName(QStringLiteral("copyKeys"));
    // Starts on, matching the model's default of copying keys.
    copyKeys->setChecked(m_model.copyKeys());
    copyRow->addWidget(copyKeys, 0, Qt::AlignVCenter);
    column->addLayout(copyRow);
    m_keyringPrompt = note(Model::keyringPrompt, Theme::TextStyle::callout);
    m_keyringPrompt->setObjectName(QStringLiteral("keyringPrompt"));
    column->addWidget(m_keyringPrompt);
    // Hides the keyring note while keys will not be copied and shows it again when they will.
    connect(copyKeys, &ToggleSwitch::toggled, this, [this](bool on) {
        m_model.setCopyKeys(on);
        m_keyringPrompt->setVisible(on);
    });
    column->addWidget(note(Model::copiedWhenMissing, Theme::TextStyle::callout));
    // Sets the confirm button from the model's starting selection.
    setConfirmDisabled(!m_model.canImport());
}

QDialog* TessarynAIImportSheet::start(AISettingsForm& form, UserDefaults& defaults,
                                      std::shared_ptr<QSAgents::SecretStore> secrets, QWidget* parent)
{
    // The database is looked for only now, so the button is there whether or
    // not the companion is.
    auto preview = TessarynAIImport::preview(TessarynImport::databaseFile());
    // A database that is missing, unreadable or holds an unknown connection is reported to the
    // form, and no sheet is made.
    if (const auto* failure = std::get_if<TessarynAIImportError>(&preview)) {
        form.importFailed(failure->description());
        return nullptr;
    }
    // The callback needs the sheet it belongs to, but is passed to the sheet's constructor, so it
    // captures a shared QPointer that is filled in once the sheet exists. The QPointer turns null
    // if the dialog is deleted, and accept is then skipped.
    auto self = std::make_shared<QPointer<QDialog>>();
    auto* sheet = new TessarynAIImportSheet(
        std::get<QList<ImportedAIConnection>>(std::move(preview)),
        [&form, &defaults, secrets = std::move(secrets), self](const QList<ImportedAIConnection>& chosen, bool copyKeys) {
            const QStringList messages = TessarynAIImport::apply(chosen, copyKeys, defaults, secrets);
            // The form gets one line whether or not any key failed.
            form.importApplied(TessarynAIImportModel::resultLine(messages));
            if (*self)
                (*self)->accept();
        },
        parent);
    *self = sheet;
    // The sheet is returned unshown; the caller presents it.
    return sheet;
}

} // namespace Quillstar
