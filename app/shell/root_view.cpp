/*
 * Lays out the main window's content as a splitter holding the sidebar and one detail screen, and
 * mirrors the router's and stores' state into window-modal dialogs. Each update method reads the
 * current state and then opens, keeps or dismisses its one dialog, so it can run any number of
 * times. A dialog the user closes reports back through the callback given to present, which clears
 * the router or the plan store. A dialog closed by dismiss is disconnected first and reports
 * nothing. At most one error alert is open, showing what ErrorSources currently yields, and
 * answering it clears that error before the next one is shown.
 */
#include "root_view.h"

#include "alert_icon.h"
#include "error_alert.h"
#include "host/root_actions.h"
#include "host/router.h"
#include "host/view_table.h"

#include "data/action_store.h"
#include "data/product_store.h"
#include "research/plan_store.h"
#include "work_export/work_actions.h"
#include "work_export/work_restore.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>

namespace Quillstar {

namespace {

// Sidebar widths in pixels; the ideal width is only the starting split, after which the user may
// drag between the minimum and the maximum.
constexpr int sidebarMinimum = 200;
constexpr int sidebarIdeal = 230;
constexpr int sidebarMaximum = 300;
constexpr auto cancelTitle = "Cancel";

// Asks whether to add what an export holds; "Restore" calls `onRestore`,
// "Cancel" (the default and the Escape button) does nothing more.
QMessageBox* makeRestoreConfirmation(const QString& message, std::function<void()> onRestore, QWidget* parent)
{
    const QString title = QString::fromUtf8(WorkRestore::confirmationTitle);
    // The title serves as both the window title and the main text; the export's message goes in
    // the informative text below it.
    auto* box = new QMessageBox(QMessageBox::Question, title, title, QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("restoreConfirmation"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(message);
    QPushButton* restore = box->addButton(QString::fromUtf8(WorkRestore::restoreButton), QMessageBox::AcceptRole);
    restore->setObjectName(QStringLiteral("restore"));
    QPushButton* cancel = box->addButton(QString::fromUtf8(cancelTitle), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setIconPixmap(AlertIcon::pixmap(*box));
    // The box is the connection's context, so the callback goes away with the box if it is
    // destroyed unclicked.
    QObject::connect(restore, &QPushButton::clicked, box, std::move(onRestore));
    return box;
}

} // namespace

RootView::RootView(const AppEnvironment& environment, QWidget* parent)
    : QWidget(parent), m_environment(environment), m_errors(ErrorSources::of(environment)), m_splitter(new QSplitter(this))
{
    setObjectName(QStringLiteral("rootView"));
    m_sidebar = environment.views->screen(ViewTable::Screen::sidebar, environment, std::nullopt, m_splitter);
    m_sidebar->setMinimumWidth(sidebarMinimum);
    m_sidebar->setMaximumWidth(sidebarMaximum);
    m_splitter->addWidget(m_sidebar);
    m_splitter->setChildrenCollapsible(false);
    // The sidebar draws its own edge; the handle stays a hairline to drag.
    m_splitter->setHandleWidth(1);
    // Index 0 is the sidebar; with factor 0 here and 1 on the detail, widening the window grows
    // only the detail.
    m_splitter->setStretchFactor(0, 0);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);

    Router* router = environment.router;
    connect(router, &Router::selectionChanged, this, &RootView::updateDetail);
    // Store changes run updateDetail too, but it builds a new screen only when the detail kind or
    // the selected product changes.
    connect(environment.store, &ProductStore::changed, this, &RootView::updateDetail);
    connect(router, &Router::sheetChanged, this, &RootView::updateSheet);
    connect(router, &Router::feedbackShownChanged, this, &RootView::updateFeedback);
    connect(router, &Router::restoreChanged, this, &RootView::updateRestore);
    connect(router, &Router::deletingChanged, this, &RootView::updateDeleting);
    // Without a plan store no preview ever exists, so updatePlanReview only ever dismisses.
    if (environment.plans)
        connect(environment.plans, &PlanStore::previewChanged, this, &RootView::updatePlanReview);
    for (const ErrorSources::Source& source : m_errors.sources())
        source.observe(this, [this] { updateAlert(); });

    // The first detail is built now so the splitter holds two panes before setSizes: 230 for the
    // sidebar and 870 for the detail.
    updateDetail();
    m_splitter->setSizes({sidebarIdeal, 1100 - sidebarIdeal});

    // Sheets, confirmations and alerts open once the window is on screen.
    QTimer::singleShot(0, this, [this] {
        updateSheet();
        updateFeedback();
        updateRestore();
        updateDeleting();
        updatePlanReview();
        updateAlert();
    });
}

RootView::~RootView()
{
    // The dialogs are children of the window or of the sheet, not of this view, so they are
    // deleted here; a QPointer whose dialog is already gone yields null, and deleting null does
    // nothing.
    for (QPointer<QDialog>* dialog : {&m_sheet, &m_feedback, &m_restoring, &m_deleting, &m_planReview})
        delete dialog->data();
    delete m_alert.data();
}

void RootView::updateDetail()
{
    const auto kind = RootActions::detail(m_environment);
    // Identity is the kind plus, for the product screen only, the product id; reselecting the same
    // product gives an equal identity and returns early, keeping the current widget.
    const DetailIdentity identity{int(kind), kind == RootActions::Detail::product ? m_environment.router->selectedProductID() : std::nullopt};
    if (m_detailIdentity == identity)
        return;
    m_detailIdentity = identity;

    // Built without a parent: the splitter takes it in place of the old one.
    static constexpr auto screenOf = [](RootActions::Detail detail) {
        switch (detail) {
        case RootActions::Detail::product:
            return ViewTable::Screen::product;
        case RootActions::Detail::overview:
            return ViewTable::Screen::overview;
        case RootActions::Detail::welcome:
            break;
        }
        return ViewTable::Screen::welcome;
    };
    QWidget* next = m_environment.views->screen(screenOf(kind), m_environment, identity.productID, nullptr);
    // Widths are read before the swap so a split the user dragged survives it; on the first call
    // the splitter holds only the sidebar, sizes has one entry and is not reapplied.
    const QList<int> sizes = m_splitter->sizes();
    if (m_detail) {
        m_splitter->replaceWidget(1, next);
        // deleteLater lets the old screen finish any call still under way in this turn of the
        // event loop.
        m_detail->deleteLater();
    } else {
        m_splitter->addWidget(next);
    }
    m_detail = next;
    m_splitter->setStretchFactor(1, 1);
    if (sizes.size() == 2)
        m_splitter->setSizes(sizes);
    emit detailChanged();
}

QWidget* RootView::sheetParent() const
{
    return window();
}

void RootView::present(QDialog* dialog, std::function<void()> closed)
{
    // Window-modal blocks only the parent window; WA_DeleteOnClose frees the dialog once closed,
    // and open returns at once, leaving the result to finished.
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, std::move(closed));
    dialog->open();
}

void RootView::dismiss(QPointer<QDialog>& dialog)
{
    // Clearing the pointer and disconnecting before close keeps the finished handler from running,
    // so nothing is written back to the router, which has already moved on.
    if (!dialog)
        return;
    QDialog* closing = dialog;
    dialog = nullptr;
    closing->disconnect();
    closing->close();
    closing->deleteLater();
}

void RootView::updateSheet()
{
    const auto& sheet = m_environment.router->sheet();
    if (!sheet) {
        dismiss(m_sheet);
        m_sheetID.clear();
        return;
    }
    // The same sheet updates in place; its view follows the stores itself.
    if (m_sheet && sheet->id() == m_sheetID)
        return;
    dismiss(m_sheet);
    m_sheetID = sheet->id();
    QDialog* dialog = m_environment.views->sheet(m_environment, *m_environment.router->sheet(), sheetParent());
    m_sheet = dialog;
    const QString id = m_sheetID;
    // A sheet the user closes clears the router only if the router still names this id, so a newer
    // sheet it has moved on to is left open.
    present(dialog, [this, id] {
        m_sheet = nullptr;
        m_sheetID.clear();
        const auto& open = m_environment.router->sheet();
        if (open && open->id() == id)
            m_environment.router->setSheet(std::nullopt);
    });
}

void RootView::updateFeedback()
{
    if (!m_environment.router->feedbackShown()) {
        dismiss(m_feedback);
        return;
    }
    if (m_feedback)
        return;
    m_feedback = m_environment.views->feedback(m_environment, sheetParent());
    present(m_feedback, [this] {
        m_feedback = nullptr;
        m_environment.router->setFeedbackShown(false);
    });
}

void RootView::updateRestore()
{
    const WorkArchive* archive = WorkActions::waitingRestore(*m_environment.router);
    // A null archive means there is nothing to confirm, so any open confirmation is dismissed.
    if (!archive) {
        dismiss(m_restoring);
        return;
    }
    if (m_restoring)
        return;
    // The message is worked out now; the restore works the additions out
    // again against the stores as they are when it runs.
    const AppEnvironment environment = m_environment;
    // The dialog clears the router's archive as it closes, before its
    // button's action runs: the action holds on to it.
    m_restoring = makeRestoreConfirmation(WorkActions::restoreMessage(environment, *archive),
                                          [this, environment, held = *m_environment.router->restore()] {
                                              WorkActions::restore(environment, *held.get<WorkArchive>(), sheetParent());
                                          },
                                          sheetParent());
    present(m_restoring, [this] {
        m_restoring = nullptr;
        m_environment.router->setRestore(std::nullopt);
    });
}

void RootView::updateDeleting()
{
    const auto& product = m_environment.router->deleting();
    if (!product) {
        dismiss(m_deleting);
        return;
    }
    if (m_deleting)
        return;
    m_deleting = m_environment.views->deleteConfirmation(m_environment, *product, sheetParent());
    // Closing the confirmation either way clears the router's deleting product, so the same
    // product can be asked about again.
    present(m_deleting, [this] {
        m_deleting = nullptr;
        m_environment.router->setDeleting(std::nullopt);
    });
}

void RootView::updatePlanReview()
{
    PlanStore* plans = m_environment.plans;
    const std::optional<PlanPreview> preview = plans ? plans->preview() : std::nullopt;
    // A preview with no planReview view to build its sheet is treated as no preview.
    if (!preview || !m_environment.views->planReview) {
        dismiss(m_planReview);
        m_planReviewID = QUuid();
        return;
    }
    // Every run publishes a new id, and each id gets a sheet of its own with fresh choices.
    if (m_planReview && preview->id == m_planReviewID)
        return;
    dismiss(m_planReview);
    m_planReviewID = preview->id;
    m_planReview = m_environment.views->planReview(m_environment, Payload::of(*preview), sheetParent());
    const QUuid id = preview->id;
    present(m_planReview, [this, id] {
        m_planReview = nullptr;
        m_planReviewID = QUuid();
        const auto& open = m_environment.plans->preview();
        // Only the preview this sheet was built for is cleared; a newer run's preview stays for
        // its own sheet.
        if (open && open->id == id)
            m_environment.plans->clearPreview();
    });
}

void RootView::updateAlert()
{
    const auto failure = m_errors.current();
    if (m_alert) {
        // The alert always shows the current first error, and goes when
        // none is left (nothing is cleared then).
        if (failure) {
            m_alert->setFailure(failure->title, failure->message);
            m_alertClear = failure->clear;
        } else {
            QDialog* alert = std::exchange(m_alert, nullptr);
            m_alertClear = nullptr;
            // Dropping this view's connections first keeps the finished and destroyed handlers
            // from running, so no error is cleared and no update is queued.
            alert->disconnect(this);
            alert->close();
        }
        return;
    }
    if (!failure)
        return;
    // Over an open sheet the alert belongs to that sheet, which stays open.
    QWidget* parent = m_sheet ? static_cast<QWidget*>(m_sheet.data()) : sheetParent();
    auto* alert = new ErrorAlert(parent);
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setFailure(failure->title, failure->message);
    m_alert = alert;
    m_alertClear = failure->clear;
    // With two errors pending, the alert shows the first; closing it runs its clear, and the
    // queued updateAlert then finds the second and opens a new alert.
    connect(alert, &QDialog::finished, this, [this] {
        m_alert = nullptr;
        const auto clear = std::exchange(m_alertClear, nullptr);
        // The next pending error, if any, shows once this alert has gone.
        QTimer::singleShot(0, this, &RootView::updateAlert);
        // The update is queued before clear runs but executes after it, so it sees the error list
        // with the answered error gone.
        if (clear)
            clear();
    });
    // An alert that goes with its sheet, unanswered, comes back over the window.
    connect(alert, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &RootView::updateAlert); });
    alert->open();
}

} // namespace Quillstar
