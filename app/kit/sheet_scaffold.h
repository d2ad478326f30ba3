#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QMessageBox;
class QPushButton;
class QVBoxLayout;

namespace Quillstar {

// The frame of every editing sheet: a title, the caller's content and a bar
// of buttons (an optional "Delete…", "Cancel" and the confirm button). It
// never closes itself after confirming or deleting: the callbacks decide.
class SheetScaffold : public QDialog {
    Q_OBJECT

public:
    static constexpr auto deleteButtonTitle = "Delete…";
    static constexpr auto cancelTitle = "Cancel";
    static constexpr auto defaultDeleteMessage = "Delete?";
    static constexpr auto deleteWarning = "This cannot be undone.";
    static constexpr auto deleteTitle = "Delete";

    SheetScaffold(const QString& title, int width, int height, const QString& confirm, QWidget* parent = nullptr);

    // The sheet's own content goes here, between the title and the buttons.
    QVBoxLayout* content() const { return m_content; }

    void setConfirmDisabled(bool disabled);
    void setOnConfirm(std::function<void()> onConfirm) { m_onConfirm = std::move(onConfirm); }
    // A sheet with a delete function shows "Delete…", which asks first.
    void setOnDelete(std::function<void()> onDelete, std::optional<QString> deleteMessage = std::nullopt);

    QPushButton* confirmButton() const { return m_confirm; }
    QPushButton* deleteButton() const { return m_delete; }
    // The delete confirmation while it is shown.
    QMessageBox* deleteConfirmation() const { return m_confirmation; }

    // The first time the sheet shows, the keyboard goes to its first field.
    void setVisible(bool visible) override;

private:
    void confirmDelete();

    QVBoxLayout* m_content;
    QPushButton* m_delete;
    QPushButton* m_cancel;
    QPushButton* m_confirm;
    bool m_shown = false;
    QMessageBox* m_confirmation = nullptr;
    std::function<void()> m_onConfirm;
    std::function<void()> m_onDelete;
    std::optional<QString> m_deleteMessage;
};

} // namespace Quillstar
