#pragma once

#include "data/product.h"

#include <QWidget>
#include <functional>

namespace Quillstar {

// The product's recorded details, read-only, with its usable links and the
// context imported from Tessaryn. Editing happens in the product editor.
class DetailsTab : public QWidget {
    Q_OBJECT

public:
    // One row: its label and value as shown ("Not set" stands in for an empty value).
    struct Row {
        QString label;
        QString value;

        bool operator==(const Row&) const = default;
    };
    // Website, the usable links, Description, Audience, Growth goal, Time per week.
    static QList<Row> rows(const Product& product);
    static const QString notSet;

    DetailsTab(const Product& product, std::function<void()> deleteProduct, QWidget* parent = nullptr);
};

} // namespace Quillstar
