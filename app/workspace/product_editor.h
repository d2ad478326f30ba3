#pragma once

#include "product_editor_state.h"
#include "kit/sheet_scaffold.h"

#include <QHash>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace Quillstar {

class GrowingTextEdit;
class LinkRow;
class TextLabel;

// The sheet that adds a product or edits one. It edits a copy; confirming
// hands the finished product to `save`, and the presenter closes the sheet
// once the product is stored. Each time it is shown it fills what is still
// empty from the companion's product of the same id.
class ProductEditor : public SheetScaffold {
    Q_OBJECT

public:
    using Save = std::function<void(const Product&)>;
    // The companion's product with the id, or nothing when there is none or
    // it cannot be read. It reads files, so it runs off the main thread.
    using CompanionLookup = std::function<std::optional<Product>(const QUuid&)>;

    // Without a lookup only a suggestion the product carries fills the goal.
    ProductEditor(const Product& product, bool isNew, Save save, CompanionLookup lookup = {}, QWidget* parent = nullptr);

    const ProductEditorState& state() const { return m_state; }

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* websiteField() const { return m_website; }
    GrowingTextEdit* descriptionField() const { return m_details; }
    GrowingTextEdit* audienceField() const { return m_audience; }
    GrowingTextEdit* goalField() const { return m_goal; }
    QLineEdit* weeklyTimeField() const { return m_weeklyTime; }
    QPushButton* addLinkButton() const { return m_addLink; }
    TextLabel* importedNotice() const { return m_notice; }
    QWidget* contextSection() const { return m_contextSection; }
    QToolButton* contextToggle() const { return m_contextToggle; }
    // The link rows in stored order.
    QList<LinkRow*> linkRows() const;

signals:
    // The fill-in is done and shown.
    void filledIn();

private:
    void fillIn(const std::optional<Product>& companion);
    void showContext();
    void addRow(const ProductLink& link);
    void removeRow(const QUuid& id);
    void refresh();

    ProductEditorState m_state;
    Save m_save;
    QLineEdit* m_name;
    QLineEdit* m_website;
    GrowingTextEdit* m_details;
    QVBoxLayout* m_linkRows;
    QHash<QUuid, LinkRow*> m_rowsByID;
    QPushButton* m_addLink = nullptr;
    TextLabel* m_notice;
    GrowingTextEdit* m_audience;
    GrowingTextEdit* m_goal;
    QLineEdit* m_weeklyTime;
    QVBoxLayout* m_column;
    QWidget* m_contextSection = nullptr;
    QLabel* m_contextText = nullptr;
    QToolButton* m_contextToggle = nullptr;
};

} // namespace Quillstar
