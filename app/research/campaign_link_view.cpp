/*
 * Builds the campaign link sheet's widgets around a CampaignLinkForm and keeps the two in step.
 * Every edit of the four line edits runs update, which copies all four texts into the form, has it
 * recompute, and then shows exactly one of three things: the error, the link row, or the hint when
 * there is neither. "Copy" puts the form's current result on the clipboard, and confirming hands
 * that same result to save before the sheet accepts. The constructor fills only the destination
 * and source edits; medium and campaign start empty.
 */
#include "campaign_link_view.h"

#include "kit/form_row.h"
#include "kit/growing_text_edit.h"
#include "kit/form_section.h"
#include "kit/text_label.h"
#include "kit/theme.h"
#include "kit/theme_colours.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillstar {

namespace {

// Each of the four fields is made here, at least 60 wider than FormRow::controlWidth, with the
// form's placeholder text.
QLineEdit* field(const char* placeholder)
{
    auto* edit = new QLineEdit;
    edit->setPlaceholderText(QString::fromUtf8(placeholder));
    edit->setMinimumWidth(FormRow::controlWidth + 60);
    return edit;
}

} // namespace

CampaignLinkView::CampaignLinkView(const QString& destination, const QString& source,
                                   std::function<void(const QString&)> save, QWidget* parent)
    : SheetScaffold(QString::fromUtf8(CampaignLinkForm::title), CampaignLinkForm::width, CampaignLinkForm::height,
                    QString::fromUtf8(CampaignLinkForm::confirmTitle), parent),
      m_form(destination, source), m_save(std::move(save))
{
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 12, 20, 12);
    body->setSpacing(16);
    content()->addLayout(body);

    auto* fields = new FormSection;
    m_destination = field(CampaignLinkForm::destinationPlaceholder);
    m_source = field(CampaignLinkForm::sourcePlaceholder);
    m_medium = field(CampaignLinkForm::mediumPlaceholder);
    m_campaign = field(CampaignLinkForm::campaignPlaceholder);
    fields->addRow(QString::fromUtf8(CampaignLinkForm::destinationLabel), m_destination);
    fields->addRow(QString::fromUtf8(CampaignLinkForm::sourceLabel), m_source);
    fields->addRow(QString::fromUtf8(CampaignLinkForm::mediumLabel), m_medium);
    fields->addRow(QString::fromUtf8(CampaignLinkForm::campaignLabel), m_campaign);
    body->addWidget(fields);

    auto* status = new QWidget;
    auto* statusColumn = new QVBoxLayout(status);
    statusColumn->setContentsMargins(0, 4, 0, 4);
    // The error label starts empty, wraps long sentences and is drawn in the theme's red through
    // its WindowText colour.
    m_error = new TextLabel({}, Theme::TextStyle::body);
    m_error->setWordWrap(true);
    ThemeColours::set(m_error, {QPalette::WindowText}, Theme::red);
    m_linkRow = new QWidget;
    auto* linkLine = new QHBoxLayout(m_linkRow);
    linkLine->setContentsMargins(0, 0, 0, 0);
    // A link has no spaces to wrap at: it wraps anywhere, so the user reads
    // all of what "Copy" and "Use Link" hand on.
    m_link = new GrowingTextEdit(1, 0);
    m_link->setReadOnly(true);
    m_link->setFrameShape(QFrame::NoFrame);
    m_link->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_link->document()->setDocumentMargin(0);
    m_link->setFont(Theme::font(Theme::TextStyle::callout));
    m_link->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_link->setAccessibleName(QString::fromUtf8(CampaignLinkForm::linkName));
    // A transparent base lets the read-only link look like text on the sheet rather than an input
    // box.
    QPalette clear = m_link->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_link->setPalette(clear);
    m_copy = new QPushButton(QString::fromUtf8(CampaignLinkForm::copyTitle));
    m_copy->setAutoDefault(false);
    // The link takes all spare width, and both widgets align to the top, so Copy stays beside the
    // first line as the link wraps onto more lines.
    linkLine->addWidget(m_link, 1, Qt::AlignTop);
    linkLine->addWidget(m_copy, 0, Qt::AlignTop);
    m_hint = new TextLabel(QString::fromUtf8(CampaignLinkForm::hint), Theme::TextStyle::body, Theme::Tone::secondary);
    statusColumn->addWidget(m_error);
    statusColumn->addWidget(m_linkRow);
    statusColumn->addWidget(m_hint);
    auto* statusSection = new FormSection;
    statusSection->addRow(status);
    body->addWidget(statusSection);
    body->addStretch(1);

    // These texts are set before textChanged is connected, so they trigger no update; the single
    // update at the end of the constructor syncs the form and the widgets once.
    m_destination->setText(m_form.destination);
    m_source->setText(m_form.source);
    for (QLineEdit* edit : {m_destination, m_source, m_medium, m_campaign})
        connect(edit, &QLineEdit::textChanged, this, &CampaignLinkView::update);
    connect(m_copy, &QPushButton::clicked, this, [this] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(m_form.result());
    });
    // Confirm is disabled while the result is empty, yet the check is repeated so an empty link
    // never reaches save.
    setOnConfirm([this] {
        if (m_form.result().isEmpty())
            return;
        // A null save is allowed: the sheet still closes without handing the link on.
        if (m_save)
            m_save(m_form.result());
        accept();
    });
    // Without this call the visibility of the error, link and hint would stay at their defaults
    // until the first edit.
    update();
}

void CampaignLinkView::update()
{
    m_form.destination = m_destination->text();
    m_form.source = m_source->text();
    m_form.medium = m_medium->text();
    m_form.campaign = m_campaign->text();
    m_form.update();
    // The form clears its result before each recompute and sets it only on success, so a failure
    // also leaves the result empty; linked needs both no error and a non-empty result.
    const bool failed = m_form.error().has_value();
    const bool linked = !failed && !m_form.result().isEmpty();
    m_error->setText(m_form.error().value_or(QString()));
    m_error->setVisible(failed);
    m_link->setTextIfChanged(m_form.result());
    m_linkRow->setVisible(linked);
    // The hint shows while fields are still missing, for example with destination and source
    // filled but campaign empty.
    m_hint->setVisible(!failed && !linked);
    setConfirmDisabled(m_form.confirmDisabled());
}

} // namespace Quillstar
