#pragma once

#include "data/product.h"

#include <QMessageBox>
#include <functional>

namespace Quillstar {

// Asks whether to delete a product with all its work. "Delete Product" calls
// `onDelete`; "Cancel" (the default and the Escape button) does nothing.
class DeleteConfirmation : public QMessageBox {
    Q_OBJECT

public:
    static constexpr auto titlePrefix = "Delete ";
    static constexpr auto titleSuffix = "?";
    static constexpr auto message =
        "Its actions, channels, goals, results and research schedule are deleted too. This cannot be undone. "
        "Export your work first if you want a copy.";
    static constexpr auto deleteTitle = "Delete Product";
    static constexpr auto cancelTitle = "Cancel";

    DeleteConfirmation(const Product& product, std::function<void()> onDelete, QWidget* parent = nullptr);
};

} // namespace Quillstar
