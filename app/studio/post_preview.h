#pragma once

#include "data/post_slide.h"
#include "data/social_post.h"
#include "posts/post_selection.h"
#include "preview_renderer.h"

#include <QImage>
#include <QList>
#include <QWidget>
#include <optional>
#include <tuple>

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
// frame as a thumbnail to select, and the first three lines of the caption
// the platform gets.
class PostPreview : public QWidget {
    Q_OBJECT

public:
    static constexpr auto safeZonesHelp = "Shade the areas the platform covers with its own buttons and captions";
    static constexpr auto noCaption = "No caption yet.";
    static constexpr auto notUsedLead = "Not used on ";

    explicit PostPreview(PostStudio& studio, QWidget* parent = nullptr);

    // Shows the studio's post and selection. The frames are drawn again
    // only when what they show changed, and the caption is laid out only
    // when it changed.
    void refresh();

    PreviewRenderer& renderer() { return m_renderer; }
    PreviewFrame* frame() const { return m_frame; }
    QComboBox* platformPicker() const { return m_picker; }
    QCheckBox* safeZonesSwitch() const { return m_safeZones; }
    QList<QToolButton*> thumbnails() const { return m_thumbnails; }
    QLabel* captionCount() const { return m_captionCount; }
    QLabel* captionText() const { return m_caption; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What the frames are drawn from; a change of anything else leaves them be.
    struct Drawing {
        PostSlide hook;
        QList<PostSlide> slides;
        std::optional<PostSlide> summary;
        PostSlide callToAction;
        PostStyle style;
        QString platformID;
        PostSelection selection;
        bool safeZones;
        QList<qint64> pictures;
        bool operator==(const Drawing&) const = default;
    };

    void showDrawn();
    void showCaption();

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
    // What the caption and its count were last worked out from: the
    // platform, its own caption and the main caption.
    std::optional<std::tuple<QString, QString, QString>> m_captionFrom;
    QString m_captionShown;
    int m_captionWidth = -1;
    std::optional<Drawing> m_requested;
};

} // namespace Quillstar
