#pragma once

#include "app/shell/appearance.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace ViewPictures {

// Saves the widget as it looks in the light and the dark appearance into the
// folder named by QUILLSTAR_PICTURES, for people to look at; without the
// variable it only draws both, so every test still paints every state.
inline void take(QWidget& widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUILLSTAR_PICTURES");
    widget.show();
    for (const auto& [mode, suffix] : {std::pair{Quillstar::Appearance::Mode::light, "light"},
                                       std::pair{Quillstar::Appearance::Mode::dark, "dark"}}) {
        Quillstar::Appearance::apply(mode);
        QApplication::processEvents();
        const QImage picture = widget.grab().toImage();
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            picture.save(QDir(folder).filePath(name + QLatin1Char('-') + QLatin1String(suffix) + ".png"));
        }
    }
    Quillstar::Appearance::apply(Quillstar::Appearance::Mode::light);
}

} // namespace ViewPictures
