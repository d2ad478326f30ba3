#include "preview_renderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

namespace Quillstar {

namespace {

std::chrono::nanoseconds timed(const PreviewRenderer::Job& job, QList<QImage>& images)
{
    QElapsedTimer timer;
    timer.start();
    images = job();
    return std::chrono::nanoseconds(timer.nsecsElapsed());
}

} // namespace

PreviewRenderer::PreviewRenderer(QObject* parent) : QObject(parent) {}

PreviewRenderer::~PreviewRenderer() = default;

void PreviewRenderer::request(Job job)
{
    if (m_running) {
        m_next = std::move(job); // an older waiting request is outdated
        return;
    }
    if (!drawsOnWorker()) {
        QList<QImage> images;
        m_lastCost = timed(job, images);
        m_images = std::move(images);
        emit drawn();
        return;
    }
    start(std::move(job));
}

void PreviewRenderer::start(Job job)
{
    m_running = true;
    QPointer<PreviewRenderer> guard(this);
    QThreadPool::globalInstance()->start([guard, job = std::move(job)] {
        QList<QImage> images;
        const std::chrono::nanoseconds cost = timed(job, images);
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // The guard is read only on the main thread, where the renderer lives.
        QMetaObject::invokeMethod(
            app,
            [guard, images = std::move(images), cost]() mutable {
                if (guard)
                    guard->finish(std::move(images), cost);
            },
            Qt::QueuedConnection);
    });
}

void PreviewRenderer::finish(QList<QImage> images, std::chrono::nanoseconds cost)
{
    m_running = false;
    m_lastCost = cost;
    m_images = std::move(images);
    if (m_next) {
        Job next = std::move(*m_next);
        m_next.reset();
        // The drawing just shown is outdated; the newest is drawn next, on
        // the worker still, so the main thread stays free until it is known
        // to be quick.
        start(std::move(next));
    }
    emit drawn();
}

} // namespace Quillstar
