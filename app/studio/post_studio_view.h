/*
 * Declares the dialog that holds the post studio for one growth action. It is built from that
 * action, its product, the full action list and the research findings, plus stores, places and a
 * host, and it owns the PostStudio it works on through a unique pointer. The getters hand out the
 * widgets of the top bar, content, preview and footer, so code outside the class can drive and
 * check them. The platform chooser and the two alerts are kept in QPointer members, which Qt
 * resets to null once those objects are deleted, so their getters never return a dangling pointer.
 */
#pragma once

#include "platform_chooser.h"
#include "post_studio.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <optional>

// Forward declarations are enough here because the class keeps only pointers to these widgets.
class QButtonGroup;
class QComboBox;
class QLabel;

class QPushButton;
class QScrollArea;
class QStackedWidget;
class QAbstractButton;
class QToolButton;

namespace Quillstar {

// The studio's own widgets are likewise declared here and held only by pointer.
class ActivityIndicator;
class CaptionEditor;
class IdeasGallery;

class PostPreview;
class SlideEditor;
class SlideList;

// The sheet in which the post of one growth action is made: the top bar,
// the ideas gallery or the slide list, editor and preview, and the footer.
// Every action goes through its studio.
class PostStudioView : public QDialog {
    Q_OBJECT

public:
    // These are public class constants, so code outside the class can read the same texts.
    static constexpr auto platformsHelp = "Choose which platforms to make this post for";
    static constexpr auto modeHelp = "Ideas proposes ways to post this; Edit shapes the one you chose";
    static constexpr auto ideasHelp = "Propose different ways to post this, each designed to stop the scroll and lead to the product";
    static constexpr auto shareHelp = "Send this platform's slides and caption with another app";
    static constexpr auto exportHelp = "Save every chosen platform's slides and caption to a folder";
    static constexpr auto exportNote = "Images use your own files, product screenshots and icon. Nothing is posted for you.";
    static constexpr auto choosePlatformsNote = "Choose at least one platform to export.";
    static constexpr auto chooseSlide = "Choose a slide";

    // `host` replaces the sheet's own dialogs where it sets them (tests).
    PostStudioView(GrowthAction action, Product product, const QList<GrowthAction>& actions, const QList<ResearchFinding>& findings,
                   StudioStores stores, StudioPlaces places = StudioPlaces::standard(), StudioHost host = {}, QWidget* parent = nullptr);

    // Dereferences the owned studio without a check, so m_studio must be set for the dialog's
    // whole life.
    PostStudio& studio() { return *m_studio; }

    QAbstractButton* ideasModeButton() const { return m_ideasMode; }
    QAbstractButton* editModeButton() const { return m_editMode; }
    QToolButton* platformsButton() const { return m_platforms; }
    QComboBox* stylePicker() const { return m_style; }
    QPushButton* ideasButton() const { return m_ideas; }
    QLabel* footerNote() const { return m_note; }
    QPushButton* shareButton() const { return m_share; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* doneButton() const { return m_done; }
    IdeasGallery* gallery() const { return m_gallery; }
    SlideList* slideList() const { return m_slides; }
    PostPreview* preview() const { return m_preview; }
    QWidget* editor() const { return m_editor; }
    // The platform chooser while its popup is open.
    PlatformChooser* platformChooser() const { return m_chooser; }
    // The alerts while they are shown.
    QMessageBox* confirmation() const { return m_confirmation; }
    QMessageBox* errorAlert() const { return m_errorAlert; }

    // Overrides QDialog::reject, which both the Escape key and closing the window reach.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* topBar();
    QWidget* footer();
    StudioHost completed(StudioHost host);
    void postChanged();
    void stateChanged();
    void showEditor();
    void showAlerts();
    void openPlatforms();

    // Owned by the dialog and destroyed with it.
    std::unique_ptr<PostStudio> m_studio;
    QAbstractButton* m_ideasMode;
    QAbstractButton* m_editMode;
    QToolButton* m_platforms;
    QComboBox* m_style;
    QPushButton* m_ideas;
    QStackedWidget* m_content;
    IdeasGallery* m_gallery;
    SlideList* m_slides;
    QScrollArea* m_editorScroll;
    // Starts null, so editor() returns null until this member is assigned.
    QWidget* m_editor = nullptr;
    PostSelection m_editorFor;
    PostPreview* m_preview;
    ActivityIndicator* m_progress;
    QLabel* m_note;
    QPushButton* m_share;
    QPushButton* m_export;
    QPushButton* m_done;
    QPointer<PlatformChooser> m_chooser;
    QPointer<QMessageBox> m_confirmation;
    QPointer<QMessageBox> m_errorAlert;
};

} // namespace Quillstar
