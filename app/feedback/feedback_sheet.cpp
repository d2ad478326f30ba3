/*
 * Builds the feedback dialog as two views in one column, a form and a thank-you view, kept in step
 * with a FeedbackSheetModel that the dialog takes as its child. Widgets pass edits and clicks
 * straight to the model. The model's changed signal drives refresh, which copies the model's state
 * back into the widgets and picks the view by whether a sent reference exists. The model's appear
 * runs on the first show only.
 */
#include "feedback_sheet.h"

#include "feedback_sheet_model.h"

#include "kit/prominent_button.h"
#include "kit/segmented_picker.h"
#include "kit/sheet_focus.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

const QString formTitle = QStringLiteral("Send Feedback");
const QString formIntro = QStringLiteral(
    "Ask for a feature, report a problem or tell us what you think. It goes straight to the people who build Quillstar.");
const QString kindLabel = QStringLiteral("Kind");
const QString messageLabel = QStringLiteral("Message");
const QString emailLabel = QStringLiteral("Email");
const QString emailPrompt = QStringLiteral("Your email, if you'd like a reply (optional)");
const QString emailInsteadTitle = QStringLiteral("Email It Instead");
const QString cancelTitle = QStringLiteral("Cancel");
const QString sendTitle = QStringLiteral("Send");
const QString sendingTitle = QStringLiteral("Sending\u2026");
const QString sentTitle = QStringLiteral("Thanks, it's sent");
const QString doneTitle = QStringLiteral("Done");

constexpr int sheetWidth = 520;
constexpr int margin = 20;
constexpr int formSpacing = 14;
constexpr int sentSpacing = 12;
constexpr int editorHeight = 120;

// The text colour of a palette at `opacity`.
ThemeColours::Colour faded(qreal opacity)
{
    // The result is a function of the palette rather than a fixed colour, so the fade is worked
    // out from whichever palette it is given; e.g. 0.6 keeps the text colour at 60% alpha.
    return [opacity](const QPalette& palette) {
        QColor color = palette.color(QPalette::WindowText);
        color.setAlphaF(float(opacity));
        return color;
    };
}

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QLabel* titleLabel(const QString& text, QWidget* parent)
{
    QLabel* label = plainLabel(text, parent);
    QFont font = label->font();
    // A title is 1.3 times the label's own point size, e.g. 10 pt becomes 13 pt.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QLabel* secondaryLabel(const QString& text, QWidget* parent, qreal scale = 1.0)
{
    QLabel* label = plainLabel(text, parent);
    ThemeColours::set(label, {QPalette::WindowText}, faded(0.6));
    // A scale of 1.0 leaves the inherited font untouched; the disclosure under the email field
    // uses 0.85.
    if (scale != 1.0) {
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * scale);
        label->setFont(font);
    }
    return label;
}

} // namespace

FeedbackSheet::FeedbackSheet(FeedbackSheetModel* model, QWidget* parent) : QDialog(parent), m_model(model)
{
    // The dialog becomes the model's QObject parent, so the model is deleted with the sheet.
    m_model->setParent(this);
    setWindowTitle(formTitle);
    setWindowModality(Qt::WindowModal);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("feedbackContent"));
    m_content->setFixedWidth(sheetWidth);
    auto* contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(margin, margin, margin, margin);
    // Form and sent view share the column; only the shown one takes room.
    m_form = makeForm();
    m_sentView = makeSentView();
    contentLayout->addWidget(m_form);
    contentLayout->addWidget(m_sentView);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A fixed size constraint sizes the dialog to its content, so it grows and shrinks as refresh
    // swaps views or shows and hides the error.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_content);

    connect(m_model, &FeedbackSheetModel::changed, this, &FeedbackSheet::refresh);
    // Running refresh here starts the widgets from the model's state before any change is
    // signalled.
    refresh();
}

QWidget* FeedbackSheet::makeForm()
{
    auto* form = new QWidget(m_content);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(formSpacing);

    column->addWidget(titleLabel(formTitle, form));
    column->addWidget(secondaryLabel(formIntro, form));

    auto* picker = new SegmentedPicker(form);
    picker->setAccessibleName(kindLabel);
    m_kinds = picker->group();
    // Each segment's id is the kind's enum value, so idClicked converts back with FeedbackKind(id)
    // and refresh finds the segment with int(kind).
    for (const FeedbackKind kind : allFeedbackKinds)
        picker->addSegment(title(kind), int(kind))->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int id) { m_model->setKind(FeedbackKind(id)); });
    column->addWidget(picker);

    m_message = new QPlainTextEdit(form);
    m_message->setAccessibleName(messageLabel);
    m_message->setFixedHeight(editorHeight);
    // Tab moves to the next field instead of typing a tab into the message.
    m_message->setTabChangesFocus(true);
    ThemeColours::setStyleSheet(m_message, [border = faded(0.35)](const QPalette& palette) {
        return QStringLiteral("QPlainTextEdit { background: %1; border: 1px solid %2; border-radius: 6px; padding: 6px; }")
            .arg(palette.color(QPalette::Base).name(QColor::HexArgb), border(palette).name(QColor::HexArgb));
    });
    // textChanged also fires when refresh calls setPlainText; refresh does that only when the
    // texts differ, so the echo hands the model the same text.
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] { m_model->setMessage(m_message->toPlainText()); });
    column->addWidget(m_message);

    auto* emailGroup = new QVBoxLayout;
    emailGroup->setSpacing(4);
    m_email = new QLineEdit(form);
    m_email->setAccessibleName(emailLabel);
    m_email->setPlaceholderText(emailPrompt);
    m_email->setText(m_model->email());
    // textEdited fires only on user edits, so refresh's setText is not sent back to the model.
    connect(m_email, &QLineEdit::textEdited, this, [this](const QString& text) { m_model->setEmail(text); });
    emailGroup->addWidget(m_email);
    emailGroup->addWidget(secondaryLabel(FeedbackSheetModel::disclosure(), form, 0.85));
    column->addLayout(emailGroup);

    m_errorGroup = new QWidget(form);
    auto* errorColumn = new QVBoxLayout(m_errorGroup);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    errorColumn->setSpacing(6);
    m_errorText = plainLabel(QString(), m_errorGroup);
    m_errorText->setObjectName(QStringLiteral("feedbackError"));
    m_errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ThemeColours::set(m_errorText, {QPalette::WindowText}, Theme::orange);
    errorColumn->addWidget(m_errorText);
    auto* emailInstead = new QPushButton(emailInsteadTitle, m_errorGroup);
    // With autoDefault off, this button does not become the default when it has focus, so Return
    // still goes to Send.
    emailInstead->setAutoDefault(false);
    connect(emailInstead, &QPushButton::clicked, this, [this] {
        // The sheet closes only when the model reports that the mail link was taken; otherwise it
        // stays open.
        if (m_model->emailInstead())
            accept();
    });
    errorColumn->addWidget(emailInstead, 0, Qt::AlignLeft);
    column->addWidget(m_errorGroup);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* cancel = new QPushButton(cancelTitle, form);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_send = new ProminentButton(sendTitle, ProminentButton::Size::regular, form);
    m_send->setDefault(true);
    connect(m_send, &QPushButton::clicked, this, [this] { m_model->send(); });
    buttons->addWidget(m_send);
    column->addLayout(buttons);
    return form;
}

QWidget* FeedbackSheet::makeSentView()
{
    auto* view = new QWidget(m_content);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(sentSpacing);
    column->addWidget(titleLabel(sentTitle, view));
    m_sentText = secondaryLabel(QString(), view);
    m_sentText->setObjectName(QStringLiteral("feedbackSent"));
    column->addWidget(m_sentText);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_done = new ProminentButton(doneTitle, ProminentButton::Size::regular, view);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_done);
    column->addLayout(buttons);
    return view;
}

void FeedbackSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The flag keeps a later show after hiding from preparing focus or calling appear a second
    // time.
    if (!m_appeared) {
        m_appeared = true;
        SheetFocus::prepare(this);
        m_model->appear();
    }
}

void FeedbackSheet::refresh()
{
    const bool sent = m_model->reference().has_value();
    m_form->setVisible(!sent);
    m_sentView->setVisible(sent);

    if (QAbstractButton* segment = m_kinds->button(int(m_model->kind())))
        segment->setChecked(true);
    m_message->setPlaceholderText(placeholder(m_model->kind()));
    // The texts are compared first because setting the text resets the cursor and fires
    // textChanged.
    if (m_message->toPlainText() != m_model->message())
        m_message->setPlainText(m_model->message());
    if (m_email->text() != m_model->email())
        m_email->setText(m_model->email());

    const auto& error = m_model->error();
    m_errorGroup->setVisible(error.has_value());
    m_errorText->setText(error.value_or(QString()));

    // The button shows the in-progress title while the model sends, and canSend decides whether it
    // can be pressed.
    m_send->setText(m_model->isSending() ? sendingTitle : sendTitle);
    m_send->setEnabled(m_model->canSend());

    m_sentText->setText(sent ? m_model->sentSentence() : QString());
    if (sent) {
        // Once the message is sent, Done becomes the default and takes focus, so Return closes the
        // sheet.
        m_done->setDefault(true);
        m_done->setFocus();
    }
    // The dialog is resized at once to fit the parts just shown or hidden.
    adjustSize();
}

} // namespace Quillstar
