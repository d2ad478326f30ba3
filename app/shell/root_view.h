#pragma once

#include "error_alert.h"
#include "error_sources.h"
#include "host/app_environment.h"

#include <QDialog>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <optional>

class QSplitter;

namespace Quillstar {

// The content of the main window: the sidebar beside the detail column, the
// sheet the router names, the feedback sheet, the delete confirmation, and
// the alert of the first pending error. Everything it shows comes from the
// router and the stores; it keeps no state of its own beyond the widgets.
class RootView : public QWidget {
    Q_OBJECT

public:
    explicit RootView(const AppEnvironment& environment, QWidget* parent = nullptr);
    ~RootView() override;

    // What is showing, for the window and its tests.
    QWidget* sidebar() const { return m_sidebar; }
    QWidget* detail() const { return m_detail; }
    QDialog* sheetDialog() const { return m_sheet; }
    QDialog* restoreConfirmation() const { return m_restoring; }
    ErrorAlert* errorAlert() const { return m_alert; }

signals:
    void detailChanged();

private:
    struct DetailIdentity {
        int kind;
        std::optional<QUuid> productID;
        bool operator==(const DetailIdentity&) const = default;
    };

    void updateDetail();
    void updateSheet();
    void updateFeedback();
    void updateRestore();
    void updateDeleting();
    void updatePlanReview();
    void updateAlert();

    // Opens a dialog as a window-modal sheet of the main window (or of the
    // alert's sheet); `closed` runs when it closes by itself.
    void present(QDialog* dialog, std::function<void()> closed);
    // Closes a dialog the router no longer names, without reporting back.
    static void dismiss(QPointer<QDialog>& dialog);
    QWidget* sheetParent() const;

    AppEnvironment m_environment;
    ErrorSources m_errors;
    QSplitter* m_splitter;
    QWidget* m_sidebar;
    QWidget* m_detail = nullptr;
    std::optional<DetailIdentity> m_detailIdentity;
    QPointer<QDialog> m_sheet;
    QString m_sheetID;
    QPointer<QDialog> m_feedback;
    QPointer<QDialog> m_restoring;
    QPointer<QDialog> m_deleting;
    QPointer<QDialog> m_planReview;
    QUuid m_planReviewID;
    QPointer<ErrorAlert> m_alert;
    std::function<void()> m_alertClear;
};

} // namespace Quillstar
