#pragma once

#include <QWidget>

namespace Quillstar {

class TextLabel;

// Stands where a screen that is not part of this version would be: its
// title and one quiet sentence saying so, centred in the space.
class PlaceholderView : public QWidget {
    Q_OBJECT

public:
    PlaceholderView(const QString& title, const QString& note, QWidget* parent = nullptr);

    QString title() const;
    QString note() const;
    void setTitle(const QString& title);
    void setNote(const QString& note);

private:
    TextLabel* m_title;
    TextLabel* m_note;
};

} // namespace Quillstar
