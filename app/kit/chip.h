#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

namespace Quillstar {

// A small capsule label with an optional coloured dot before its text.
class Chip : public QWidget {
    Q_OBJECT

public:
    explicit Chip(const QString& text, std::optional<QColor> dot = std::nullopt, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    const std::optional<QColor>& dot() const { return m_dot; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    std::optional<QColor> m_dot;
};

} // namespace Quillstar
