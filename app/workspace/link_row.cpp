/*
 * Builds the editable row for one product link and keeps its own copy of the link in step with the
 * two fields. Every edit updates the copy, refreshes the warning and the remove button's
 * accessible name, then emits the whole link. The remove button emits only the link's id. An
 * address edit may also rewrite the label through the product editor's rules, without the label
 * field reporting that change a second time.
 */
#include "link_row.h"

#include "product_editor_state.h"
#include "kit/symbol.h"
#include "kit/symbol_view.h"
#include "kit/theme.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace Quillstar {

LinkRow::LinkRow(const ProductLink& link, QWidget* parent) : QWidget(parent), m_link(link)
{
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);

    m_label = new QLineEdit(link.label);
    m_label->setPlaceholderText(QString::fromUtf8(ProductEditorState::linkLabelPlaceholder));
    m_label->setAccessibleName(QStringLiteral("Label"));
    m_label->setFixedWidth(labelWidth);
    // The completer is parented to the label field, so it goes with it. In unfiltered popup mode
    // the popup lists every completion, not only the ones matching what is typed.
    auto* completer = new QCompleter(ProductEditorState::labelCompletions(), m_label);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_label->setCompleter(completer);

    m_url = new QLineEdit(link.url);
    m_url->setPlaceholderText(QString::fromUtf8(ProductEditorState::linkURLPlaceholder));
    m_url->setAccessibleName(QStringLiteral("Link"));

    m_warning = new SymbolView(QStringLiteral("exclamationmark.triangle"), 16, Theme::Tone::accent);
    m_warning->setToolTip(QString::fromUtf8(ProductEditorState::linkWarning));
    m_warning->setAccessibleName(QString::fromUtf8(ProductEditorState::linkWarning));

    m_remove = new QToolButton;
    m_remove->setAutoRaise(true);
    m_remove->setIcon(Symbol::icon(QStringLiteral("minus.circle"), Theme::Tone::secondary));

    line->addWidget(m_label);
    line->addWidget(m_url, 1);
    line->addWidget(m_warning);
    line->addWidget(m_remove);

    connect(m_label, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_link.label = text;
        refresh();
        emit linkChanged(m_link);
    });
    connect(m_url, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_link.url = text;
        // The label may change with the address. It is written back under a signal blocker, so the
        // label field's own handler does not run and emit a second linkChanged for the same edit.
        const QString label = ProductEditorState::labelAfterURLChange(m_link.label, text);
        if (label != m_link.label) {
            m_link.label = label;
            const QSignalBlocker quiet(m_label);
            m_label->setText(label);
        }
        refresh();
        emit linkChanged(m_link);
    });
    connect(m_remove, &QToolButton::clicked, this, [this] { emit removeRequested(m_link.id); });
    // Sets the warning and the remove button's name for the link as passed in.
    refresh();
}

void LinkRow::refresh()
{
    // The warning shows whenever the address fails the link check. The remove button's accessible
    // name follows the current label.
    m_warning->setVisible(ProductEditorState::linkInvalid(m_link.url));
    m_remove->setAccessibleName(ProductEditorState::removeLabel(m_link.label));
}

} // namespace Quillstar
