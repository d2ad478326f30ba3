#pragma once

#include <QDialog>

class QLabel;

namespace Quillstar {

// The main window's alert for one pending error: its title, the error's
// sentence as plain text, and "OK".
class ErrorAlert : public QDialog {
    Q_OBJECT

public:
    static constexpr auto okTitle = "OK";

    explicit ErrorAlert(QWidget* parent = nullptr);

    void setFailure(const QString& title, const QString& message);
    QString title() const;
    QString message() const;

private:
    QLabel* m_title;
    QLabel* m_message;
};

} // namespace Quillstar
