#pragma once

#include <QAbstractButton>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

namespace Quillstar {

// A row of joined segments of which one is chosen: the sections of a screen,
// the modes of a sheet, the kinds of a message. The chosen segment stands out
// as a raised tile on a sunken track, in light and dark alike, whatever the
// widget style draws for checked buttons.
class SegmentedPicker : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedPicker(QWidget* parent = nullptr);

    // Adds a segment reported as `id` by the group.
    QAbstractButton* addSegment(const QString& text, int id = -1);
    // The segments, exclusive: clicks and ids are read from here.
    QButtonGroup* group() const { return m_group; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QButtonGroup* m_group;
    QHBoxLayout* m_row;
};

} // namespace Quillstar
