#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace Quillstar {

class FeedbackSheetModel;

// The sheet that sends a feature request, a problem report or general
// feedback to the maker, with its sent view. Everything it shows lives in
// `content()`, one widget that a sheet frame can host as it is; the state and
// the exchange are the model's.
class FeedbackSheet : public QDialog {
    Q_OBJECT

public:
    // Takes ownership of the model. Closing the sheet discards everything but
    // the reply address; show a new sheet (with a new model) to start afresh.
    explicit FeedbackSheet(FeedbackSheetModel* model, QWidget* parent = nullptr);

    FeedbackSheetModel& model() const { return *m_model; }
    QWidget* content() const { return m_content; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeForm();
    QWidget* makeSentView();
    void refresh();

    FeedbackSheetModel* m_model;
    bool m_appeared = false;

    QWidget* m_content = nullptr;
    QWidget* m_form = nullptr;
    QWidget* m_sentView = nullptr;
    QButtonGroup* m_kinds = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QLineEdit* m_email = nullptr;
    QWidget* m_errorGroup = nullptr;
    QLabel* m_errorText = nullptr;
    QPushButton* m_send = nullptr;
    QLabel* m_sentText = nullptr;
    QPushButton* m_done = nullptr;
};

} // namespace Quillstar
