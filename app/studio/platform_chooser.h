#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QWidget>

class QCheckBox;

namespace Quillstar {

class PostStudio;

// The ten platforms as check boxes, those on the product's plan first;
// ticking one changes the post's platforms at once.
class PlatformChooser : public QWidget {
    Q_OBJECT

public:
    static constexpr auto noPlanned = "None of this product's plan channels is a social platform yet.";

    PlatformChooser(PostStudio& studio, const QList<QString>& planned, QWidget* parent = nullptr);

    void refresh();
    QCheckBox* box(const QString& id) const { return m_boxes.value(id); }

private:
    PostStudio& m_studio;
    QMap<QString, QCheckBox*> m_boxes;
};

} // namespace Quillstar
