#pragma once

#include <QWidget>
#include <optional>

namespace Quillstar {

class TextLabel;

// The title of a section, an optional figure after it and, at the right
// end, the section's own controls.
class SectionHeader : public QWidget {
    Q_OBJECT

public:
    explicit SectionHeader(const QString& title, std::optional<int> count = std::nullopt, QWidget* trailing = nullptr,
                           QWidget* parent = nullptr);

    QString title() const;
    // The figure as shown, or nothing.
    std::optional<QString> countText() const;

private:
    TextLabel* m_title;
    TextLabel* m_count = nullptr;
};

} // namespace Quillstar
