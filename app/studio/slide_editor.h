/*
 * Declares the editor for one selected part of a post. It is bound by reference to the PostStudio
 * it reads and writes, so the studio must outlive it. The selection kind is fixed at construction
 * and decides the title, the description and whether a strength row exists. Getters expose the
 * main fields so code outside the class can drive them, and refresh() is the one public way to
 * bring the form back in line with the studio.
 */
#pragma once

#include "data/post_slide.h"
#include "posts/post_selection.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;
class QToolButton;
class QVBoxLayout;

namespace Quillstar {

class GrowingTextEdit;
class PostStudio;

// Edits the hook, a slide, the summary or the call to action: texts,
// highlight, who made it, strength, picture, layout, focus, zoom and text
// position. Every change goes straight into the studio's post.
class SlideEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr auto highlightNote = "Shown in the accent color so the eye lands on it first.";
    static constexpr auto strengthHelp = "Platforms with fewer slides, such as X, Bluesky and Pinterest, keep the strongest slides";
    static constexpr auto screenshotsHint = "Product screenshots saved in Tessaryn appear here too.";
    static constexpr auto noIconNote = "This product has no icon, so the slide shows no picture.";
    // Caps how many screenshots the picture menu lists.
    static constexpr int maximumScreenshots = 20;

    SlideEditor(PostStudio& studio, PostSelection kind, QWidget* parent = nullptr);

    // Shows the slide as the studio holds it now.
    void refresh();

    GrowingTextEdit* headline() const { return m_headline; }
    GrowingTextEdit* body() const { return m_body; }
    QLineEdit* highlight() const { return m_highlight; }
    QLabel* highlightStatus() const { return m_highlightNote; }
    QSpinBox* strength() const { return m_strength; }
    QToolButton* pictureMenu() const { return m_pictureMenu; }
    QLabel* iconNote() const { return m_iconNote; }
    QComboBox* layoutPicker() const { return m_layout; }
    QComboBox* positionPicker() const { return m_position; }

private:
    // The single path by which every field writes to the studio.
    void edit(const std::function<void(PostSlide&)>& change);
    void buildPictureMenu();

    PostStudio& m_studio;
    // Fixed for the editor's life; every read and write uses it.
    PostSelection m_kind;
    QString m_title;
    GrowingTextEdit* m_headline;
    QLineEdit* m_highlight;
    QLabel* m_highlightNote;
    GrowingTextEdit* m_body;
    GrowingTextEdit* m_description;
    QComboBox* m_words;
    QWidget* m_pictureOrigins;
    QComboBox* m_pictureOrigin;
    QCheckBox* m_synthetic;
    // Null unless the selection is a plain slide, so refresh() and any caller of strength() must
    // allow for that.
    QSpinBox* m_strength = nullptr;
    QLabel* m_strengthLabel = nullptr;
    QToolButton* m_pictureMenu;
    QLabel* m_idea;
    QLabel* m_hint;
    QLabel* m_iconNote;
    QWidget* m_pictureControls;
    QComboBox* m_layout;
    QWidget* m_sliders;
    QSlider* m_focusX;
    QSlider* m_focusY;
    QSlider* m_zoom;
    QComboBox* m_position;
};

} // namespace Quillstar
