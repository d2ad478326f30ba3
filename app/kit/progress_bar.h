#pragma once

#include <QWidget>

namespace Quillstar {

// A linear progress bar of total 1: the track with its filled share in the
// accent colour, drawn like the platform's. The share is kept within 0…1.
class ProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit ProgressBar(double fraction, QWidget* parent = nullptr);

    double fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction;
};

} // namespace Quillstar
