#pragma once

#include "data/post_concept.h"
#include "posts/social_platform.h"

#include "kit/card.h"

#include <QImage>
#include <functional>
#include <optional>

class QPushButton;
class QToolButton;

namespace Quillstar {

// One AI idea as the user would post it: its first frames in the shape of
// the previewed platform, its angle, style, size, reasons and best
// platforms, and the ways to use it, vary it or turn it down.
class IdeaCard : public Card {
    Q_OBJECT

public:
    static constexpr auto rejectHelp = "Turn this idea down; the reason shapes later ideas";
    static constexpr auto moreHelp = "Get three new variations on this idea";
    static constexpr auto useHelp = "Put this idea in the editor to shape and export";
    static constexpr auto justRemove = "Just Remove It";

    struct Actions {
        std::function<void()> use;
        std::function<void()> more;
        std::function<void(const QString&)> reject;
    };

    IdeaCard(const PostConcept& idea, const SocialPlatform& platform, const std::optional<QImage>& icon, const QString& productName,
             bool actionsEnabled, Actions actions, QWidget* parent = nullptr);

    QPushButton* useButton() const { return m_use; }
    QPushButton* moreButton() const { return m_more; }
    QToolButton* rejectMenu() const { return m_reject; }
    // The frames drawn on the strip, the first one large.
    const QList<QImage>& strip() const { return m_strip; }

private:
    QPushButton* m_use;
    QPushButton* m_more;
    QToolButton* m_reject;
    QList<QImage> m_strip;
};

} // namespace Quillstar
