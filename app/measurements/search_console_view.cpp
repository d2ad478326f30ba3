/*
 * Builds the Search Console sheet: a property field, the service-account label with choose,
 * use-saved and remove buttons, a progress row and an error line, all kept in step with a
 * SearchConsoleForm. User actions reach the form through signal connections. The form's changed
 * signal calls refresh, which redraws every widget from the form's state, and the confirm button
 * starts the form's fetch. The form is opened when the sheet is shown, unless it is already open,
 * and closed when the sheet finishes with any result.
 */
#include "search_console_view.h"

#include "kit/activity_indicator.h"
#include "kit/destructive_button.h"
#include "kit/file_panel.h"
#include "kit/form_row.h"
#include "kit/form_section.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"
#include "measurements/editor_fields.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

constexpr int sheetWidth = 540;
constexpr int sheetHeight = 400;
const QString propertyLabel = QStringLiteral("Property");
const QString propertyPrompt = QStringLiteral("sc-domain:example.com");
const QString propertyFooter = QStringLiteral("Only daily search clicks and impressions are read.");
const QString accountLabelText = QStringLiteral("Service account");
const QString chooseTitle = QStringLiteral("Choose Key File\u2026");
const QString useSavedTitle = QStringLiteral("Use Saved Key");
const QString removeTitle = QStringLiteral("Remove Saved Key");
const QString keyFooter =
    QStringLiteral("The service account needs access to this exact property. Its key is stored in your keyring.");
const QString fetchingText = QStringLiteral("Fetching\u2026");
const QString panelTitle = QStringLiteral("Choose Key File");
const QString jsonFilter = QStringLiteral("JSON (*.json)");

// Without autoDefault, focusing one of these buttons does not make it the dialog's default button
// and take the Return key.
QPushButton* plainButton(const QString& title)
{
    auto* button = new QPushButton(title);
    button->setAutoDefault(false);
    return button;
}

} // namespace

SearchConsoleView::SearchConsoleView(const QUuid& productID, SearchConsoleServices services, QWidget* parent,
                                     ChooseFile chooseFile)
    : SheetScaffold(QString::fromLatin1(SearchConsoleForm::title), sheetWidth, sheetHeight,
                    QString::fromLatin1(SearchConsoleForm::fetchTitle), parent),
      m_form(new SearchConsoleForm(productID, std::move(services), this)), m_chooseFile(std::move(chooseFile))
{
    QVBoxLayout* column = EditorFields::formColumn(*this);
    auto* propertySection = new FormSection;
    column->addWidget(propertySection);
    m_property = new QLineEdit;
    m_property->setPlaceholderText(propertyPrompt);
    propertySection->addRow(propertyLabel, m_property);
    propertySection->addFooter(propertyFooter);

    auto* keySection = new FormSection;
    m_account = new QLabel;
    // Plain text keeps an account name containing markup characters shown exactly as written.
    m_account->setTextFormat(Qt::PlainText);
    m_account->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    keySection->addRow(accountLabelText, m_account);
    auto* buttons = new QWidget;
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    m_choose = plainButton(chooseTitle);
    m_useSaved = plainButton(useSavedTitle);
    m_remove = new DestructiveButton(removeTitle);
    // The destructive button is not made by plainButton, so autoDefault is turned off here by
    // hand.
    m_remove->setAutoDefault(false);
    buttonRow->addWidget(m_choose, 0, Qt::AlignVCenter);
    buttonRow->addWidget(m_useSaved, 0, Qt::AlignVCenter);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_remove, 0, Qt::AlignVCenter);
    keySection->addRow(buttons);
    keySection->addFooter(keyFooter);

    column->addWidget(keySection);
    m_progress = new QWidget;
    auto* progressRow = new QHBoxLayout(m_progress);
    progressRow->setContentsMargins(14, 0, 14, 0);
    progressRow->addWidget(new ActivityIndicator);
    progressRow->addWidget(new TextLabel(fetchingText, Theme::TextStyle::callout, Theme::Tone::secondary), 1);
    column->addWidget(m_progress);
    m_error = new EditorFields::RedText;
    m_error->setContentsMargins(14, 0, 14, 0);
    column->addWidget(m_error);
    column->addStretch(1);

    // textEdited fires only for user edits and not for setText, so refresh writing the form's
    // property back does not loop into setProperty.
    connect(m_property, &QLineEdit::textEdited, m_form, &SearchConsoleForm::setProperty);
    connect(m_choose, &QPushButton::clicked, this, [this] {
        // An empty result means the user cancelled, and the form is left as it was.
        if (const auto path = m_chooseFile(this))
            m_form->chooseKey(*path);
    });
    connect(m_useSaved, &QPushButton::clicked, m_form, &SearchConsoleForm::loadSaved);
    connect(m_remove, &QPushButton::clicked, m_form, &SearchConsoleForm::removeSaved);
    connect(m_form, &SearchConsoleForm::changed, this, &SearchConsoleView::refresh);
    // Accepting runs done, which closes the form before the sheet ends.
    connect(m_form, &SearchConsoleForm::closeRequested, this, &QDialog::accept);
    setOnConfirm([this] { m_form->fetch(); });
    // Shows the form's starting state before its first changed signal.
    refresh();
}

std::optional<QString> SearchConsoleView::openKeyFile(QWidget* parent)
{
    auto* panel = new QFileDialog(parent, panelTitle, FilePanel::startFolder(), jsonFilter);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    return FilePanel::run(panel);
}

void SearchConsoleView::showEvent(QShowEvent* event)
{
    SheetScaffold::showEvent(event);
    // The check stops a repeated show from opening an already open form a second time.
    if (!m_form->isOpen())
        m_form->show();
}

void SearchConsoleView::done(int result)
{
    // The form is closed before the base class finishes, for accept and reject alike.
    m_form->close();
    SheetScaffold::done(result);
}

bool SearchConsoleView::showsProgress() const
{
    // isVisibleTo answers relative to the sheet, so the result holds even before the sheet is on
    // screen.
    return m_progress->isVisibleTo(this);
}

std::optional<QString> SearchConsoleView::errorText() const
{
    return m_error->isVisibleTo(this) ? std::optional(m_error->text()) : std::nullopt;
}

void SearchConsoleView::refresh()
{
    // Writing only on a difference keeps setText from resetting the cursor while the user types.
    if (m_property->text() != m_form->property())
        m_property->setText(m_form->property());
    m_account->setText(m_form->accountText());
    // Secondary tone while the form has no account, primary once it has one.
    ThemeColours::setTone(m_account, {QPalette::WindowText}, m_form->account() ? Theme::Tone::primary : Theme::Tone::secondary);
    m_progress->setVisible(m_form->isRunning());
    m_error->setVisible(m_form->error().has_value());
    // value_or clears the old message when there is no error, as well as hiding it.
    m_error->setText(m_form->error().value_or(QString()));
    confirmButton()->setText(m_form->confirmTitle());
    setConfirmDisabled(m_form->confirmDisabled());
}

} // namespace Quillstar
