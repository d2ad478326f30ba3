#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

namespace Quillstar {

class ActivityIndicator;

// A call to action: what to do next and the button that does it.
class NextStep : public QWidget {
    Q_OBJECT

public:
    NextStep(const QString& title, const QString& button, bool running, std::function<void()> action,
             QWidget* parent = nullptr);

    void setRunning(bool running);
    bool running() const { return m_running; }
    QPushButton* button() const { return m_button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_button;
    ActivityIndicator* m_progress;
    bool m_running = false;
};

} // namespace Quillstar
