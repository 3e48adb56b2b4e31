// SPDX-License-Identifier: MIT
#include "windows/BackgroundWork.h"

#include <QMetaObject>
#include <csignal>

namespace stripewell::windows {

namespace {

// So many that a work never waits again once the window is going.
constexpr int Unblocked = 1 << 24;

} // namespace

BackgroundWork::BackgroundWork(QObject* parent)
    : QObject(parent) {}

BackgroundWork::~BackgroundWork() {
    m_closing = true;
    Stop();
    m_shown.release(Unblocked);
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void BackgroundWork::Start(std::function<void()> work, std::function<void()> done) {
    if (m_thread.joinable()) {
        Stop();
        Join();
    }
    m_stop = 0;
    m_shown.acquire(m_shown.available());
    const unsigned run = ++m_run;
    m_thread = std::thread([this, run, work = std::move(work), done = std::move(done)]() mutable {
        work();
        QMetaObject::invokeMethod(
            this,
            [this, run, done = std::move(done)] {
                // A work waited for by a later Start is not told of.
                if (run != m_run) {
                    return;
                }
                // The thread is over once done is told; joined here, so Busy is false in done.
                if (m_thread.joinable()) {
                    m_thread.join();
                }
                done();
            },
            Qt::QueuedConnection);
    });
}

void BackgroundWork::Tell(std::function<void()> show) {
    if (m_stop != 0 || m_closing) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this, show = std::move(show)] {
            show();
            m_shown.release();
        },
        Qt::QueuedConnection);
    m_shown.acquire();
}

void BackgroundWork::Stop() {
    m_stop = SIGINT;
    // A work waiting for its step to be shown goes on, and sees the stop.
    m_shown.release();
}

void BackgroundWork::Join() {
    // The work may be waiting for a step to be shown, which this thread would never show.
    m_shown.release(Unblocked);
    m_thread.join();
}

} // namespace stripewell::windows
