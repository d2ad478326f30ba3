#pragma once

#include "preview_renderer.h"

#include <QImage>
#include <QList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QToolButton;

namespace Quillstar {

class PostStudio;
class PreviewFrame;

// How the post looks on one platform: the frame of the selection at half
// size with the platform's safe zones laid over it, the fit note, every
// frame as a thumbnail to select, and the caption the platform gets.
class PostPreview : public QWidget {
    Q_OBJECT

public:
    static constexpr auto safeZonesHelp = "Shade the areas the platform covers with its own buttons and captions";
    static constexpr auto noCaption = "No caption yet.";
    static constexpr auto notUsedLead = "Not used on ";

    explicit PostPreview(PostStudio& studio, QWidget* parent = nullptr);

    // Redraws from the studio's post and selection.
    void refresh();

    PreviewRenderer& renderer() { return m_renderer; }
    PreviewFrame* frame() const { return m_frame; }
    QComboBox* platformPicker() const { return m_picker; }
    QCheckBox* safeZonesSwitch() const { return m_safeZones; }
    QList<QToolButton*> thumbnails() const { return m_thumbnails; }
    QLabel* captionCount() const { return m_captionCount; }
    QLabel* captionText() const { return m_caption; }

private:
    void showDrawn();

    PostStudio& m_studio;
    PreviewRenderer m_renderer;
    QComboBox* m_picker;
    QCheckBox* m_safeZones;
    QLabel* m_format;
    PreviewFrame* m_frame;
    QWidget* m_fitNote;
    QLabel* m_fitText;
    QHBoxLayout* m_strip;
    QList<QToolButton*> m_thumbnails;
    QLabel* m_captionCount;
    QLabel* m_caption;
};

} // namespace Quillstar
