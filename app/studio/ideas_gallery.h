#pragma once

#include <QList>
#include <QWidget>

class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace Quillstar {

class IdeaCard;
class PostStudio;

// The studio's ideas mode: an invitation to get ideas or start from
// scratch, or the ideas as cards to use, vary or turn down.
class IdeasGallery : public QWidget {
    Q_OBJECT

public:
    static constexpr auto emptyTitle = "Three ways to post this";
    static constexpr auto galleryTitle = "Ideas for this post";

    explicit IdeasGallery(PostStudio& studio, QWidget* parent = nullptr);

    // Rebuilds from the studio's ideas, preview platform and request state.
    void refresh();

    QPushButton* getIdeasButton() const { return m_getIdeas; }
    QPushButton* startBlankButton() const { return m_startBlank; }
    const QList<IdeaCard*>& cards() const { return m_cards; }

private:
    PostStudio& m_studio;
    QStackedLayout* m_pages;
    QPushButton* m_getIdeas;
    QPushButton* m_startBlank;
    QWidget* m_empty;
    QWidget* m_gallery;
    QVBoxLayout* m_galleryColumn;
    QList<IdeaCard*> m_cards;
    QString m_shownKey;
};

} // namespace Quillstar
