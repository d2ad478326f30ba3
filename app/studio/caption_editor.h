#pragma once

#include <QMap>
#include <QWidget>
#include <utility>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace Quillstar {

class GrowingTextEdit;
class PostStudio;

// The main caption, each chosen platform's caption and title with the
// platform's own counters, the language and the first comment, and the
// tips and evidence that came with an idea.
class CaptionEditor : public QWidget {
    Q_OBJECT

public:
    static constexpr auto intro = "The main caption is used for any platform without its own. The export check shows any shortening "
                                  "or hashtag removal before saving. Threads captions aren't shortened automatically; export waits "
                                  "until they fit.";

    explicit CaptionEditor(PostStudio& studio, QWidget* parent = nullptr);

    // Shows the post as the studio holds it now; rebuilt when the platforms change.
    void refresh();

    GrowingTextEdit* mainCaption() const { return m_main; }
    GrowingTextEdit* platformCaption(const QString& id) const { return m_captions.value(id); }
    QLineEdit* platformTitle(const QString& id) const { return m_titles.value(id); }
    QLabel* counter(const QString& id) const { return m_counters.value(id); }
    QLabel* hashtagWarning(const QString& id) const { return m_hashtags.value(id); }
    QLabel* titleCounter(const QString& id) const { return m_titleCounters.value(id); }
    QLineEdit* language() const { return m_language; }

private:
    void build();
    void update();

    PostStudio& m_studio;
    QList<QString> m_builtFor;
    QVBoxLayout* m_column;
    QLineEdit* m_language = nullptr;
    GrowingTextEdit* m_main = nullptr;
    GrowingTextEdit* m_firstComment = nullptr;
    QMap<QString, GrowingTextEdit*> m_captions;
    QMap<QString, QLineEdit*> m_titles;
    QMap<QString, QLabel*> m_counters;
    QMap<QString, QLabel*> m_hashtags;
    QMap<QString, QLabel*> m_titleCounters;
    QList<QString> m_shownTips;
    QList<QString> m_shownEvidence;
    // The texts each platform's counters were last worked out for: counting
    // a long caption is costly, and a key changes one caption at a time.
    QMap<QString, QString> m_counted;
    QMap<QString, std::pair<QString, QString>> m_titled; // own title, hook
};

} // namespace Quillstar
