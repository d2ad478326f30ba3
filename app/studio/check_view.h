#pragma once

#include "posts/post_check.h"

#include <QList>
#include <QWidget>
#include <functional>

class QPushButton;

namespace Quillstar {

// The editorial findings of the post, each with a way to the part it is about.
class CheckView : public QWidget {
    Q_OBJECT

public:
    static constexpr auto intro = "What helps a post get seen and acted on: a short hook about the viewer, one idea per slide, the "
                                  "product shown, a clear next step and a caption whose first line works alone.";
    static constexpr auto ready = "Nothing to change. Ready to export.";

    CheckView(const QList<PostCheck::Finding>& findings, const QString& angle, std::function<void(const PostSelection&)> go,
              QWidget* parent = nullptr);

    const QList<QPushButton*>& goButtons() const { return m_go; }

private:
    QList<QPushButton*> m_go;
};

} // namespace Quillstar
