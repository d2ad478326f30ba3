#pragma once

#include "data/product.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace Quillstar {

class SymbolView;

// The editable row of one of a product's links: label, address, a warning
// while the address will not be stored, and a button that removes the row.
class LinkRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int labelWidth = 150;

    explicit LinkRow(const ProductLink& link, QWidget* parent = nullptr);

    const ProductLink& link() const { return m_link; }
    QLineEdit* labelField() const { return m_label; }
    QLineEdit* urlField() const { return m_url; }
    SymbolView* warning() const { return m_warning; }
    QToolButton* removeButton() const { return m_remove; }

signals:
    void linkChanged(const Quillstar::ProductLink& link);
    void removeRequested(const QUuid& id);

private:
    void refresh();

    ProductLink m_link;
    QLineEdit* m_label;
    QLineEdit* m_url;
    SymbolView* m_warning;
    QToolButton* m_remove;
};

} // namespace Quillstar
