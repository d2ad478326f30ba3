#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <chrono>
#include <functional>
#include <optional>

namespace Quillstar {

// Draws the preview's images so that typing never waits for them: on the
// main thread while a drawing takes less than a frame time, else on a worker,
// where only the newest request is drawn once the running one ends.
class PreviewRenderer : public QObject {
    Q_OBJECT

public:
    using Job = std::function<QList<QImage>()>;
    static constexpr std::chrono::milliseconds frameTime{16};

    explicit PreviewRenderer(QObject* parent = nullptr);
    ~PreviewRenderer() override;

    void request(Job job);
    // The images last drawn.
    const QList<QImage>& images() const { return m_images; }
    // Whether a drawing is still to come.
    bool pending() const { return m_running || m_next.has_value(); }
    // Whether the next request goes to a worker.
    bool drawsOnWorker() const { return m_lastCost > frameTime; }

signals:
    void drawn();

private:
    void start(Job job);
    void finish(QList<QImage> images, std::chrono::nanoseconds cost);

    QList<QImage> m_images;
    std::chrono::nanoseconds m_lastCost{0};
    bool m_running = false;
    std::optional<Job> m_next;
};

} // namespace Quillstar
