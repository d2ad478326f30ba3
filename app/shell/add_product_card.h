#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

namespace Quillstar {

class PlainButton;

// The last cell of the overview's product grid: a dashed card for adding a
// product, with a link for importing products from Tessaryn.
class AddProductCard : public QWidget {
    Q_OBJECT

public:
    static constexpr auto title = "Add a product";
    static constexpr auto subtitle = "Set up another product to plan its launch.";
    static constexpr auto importTitle = "Import from Tessaryn…";

    explicit AddProductCard(QWidget* parent = nullptr);

    PlainButton* addButton() const { return m_add; }
    QPushButton* importButton() const { return m_import; }

    std::function<void()> onNewProduct;
    std::function<void()> onImport;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlainButton* m_add;
    QPushButton* m_import;
};

} // namespace Quillstar
