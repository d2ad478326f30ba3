/*
 * Declares the updater's dialog, which is both a QDialog and the controller's user interface: the
 * controller drives it through the show methods, and the window reports its closing back through
 * done.
 */
#pragma once

#include "update_controller.h"

#include <QDialog>

class QDialogButtonBox;
class QLabel;
class QProgressBar;

namespace Quillstar {

// The updater's own window: checking, the outcome of a check, the download
// and where the verified download was saved.
class UpdateWindow : public QDialog, public UpdateController::UserInterface {
    Q_OBJECT

public:
    explicit UpdateWindow(UpdateController& controller, QWidget* parent = nullptr);

    void showChecking() override;
    void showUpToDate(const QString& currentVersion) override;
    void showUpdate(const UpdateItem& item, const QString& currentVersion) override;
    void showDownloading(const UpdateItem& item) override;
    void showDownloaded(const QString& file) override;
    void showError(const UpdateError& error) override;

protected:
    void done(int result) override;

private:
    enum class Buttons { cancel, ok, laterOrDownload, revealOrDone };
    void present(const QString& heading, const QString& message, bool busy, Buttons buttons);

    UpdateController& m_controller;
    QLabel* m_heading;
    QLabel* m_message;
    QProgressBar* m_progress;
    QDialogButtonBox* m_buttons;
    // The offered release, kept from showUpdate until the window closes, for the Download button.
    std::optional<UpdateItem> m_item;
    QString m_file;
};

} // namespace Quillstar
