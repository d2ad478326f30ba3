#pragma once

#include <QWidget>

class QLabel;

namespace Quillstar {

// Stands where a screen of the application will be: its title and one line
// about what will show there.
class PlaceholderView : public QWidget {
    Q_OBJECT

public:
    PlaceholderView(const QString& title, const QString& note, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setNote(const QString& note);

private:
    QLabel* m_title;
    QLabel* m_note;
};

} // namespace Quillstar
