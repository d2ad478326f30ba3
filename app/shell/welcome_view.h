#pragma once

#include <QWidget>
#include <functional>

namespace Quillstar {

// What the main window shows while there is no product at all: the way to
// add the first one or to bring them over from Tessaryn.
class WelcomeView : public QWidget {
    Q_OBJECT

public:
    static constexpr auto title = "Add a product";
    static constexpr auto importTitle = "Import from Tessaryn…";
    static constexpr auto addProductTitle = "Add Product";

    explicit WelcomeView(QWidget* parent = nullptr);

    std::function<void()> onImport;
    std::function<void()> onNewProduct;
};

} // namespace Quillstar
