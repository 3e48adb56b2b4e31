// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QSemaphore>
#include <atomic>
#include <functional>
#include <thread>

namespace stripewell::windows {

// A window's long work on a thread of its own, so the window keeps answering. What the work
// tells is shown on the window's thread, and the work waits until it has been: a Cancel pressed
// while a step is shown stops the work before its next step.
class BackgroundWork : public QObject {
public:
    explicit BackgroundWork(QObject* parent = nullptr);
    // Stops the work and waits for it to end; nothing it still had to tell is shown.
    ~BackgroundWork() override;

    bool Busy() const { return m_thread.joinable(); }

    // Runs work on the thread; done runs on the window's thread once it is over. One work at a
    // time: a work still running is stopped and waited for first.
    void Start(std::function<void()> work, std::function<void()> done);

    // From the work: runs show on the window's thread and waits until it has run; returns at
    // once when a stop was asked for.
    void Tell(std::function<void()> show);

    // Asks the work to stop: the flag holds a signal's number, as the core's runs look for.
    void Stop();
    const std::atomic<int>& StopFlag() const { return m_stop; }

private:
    void Join();

    std::thread m_thread;
    std::atomic<int> m_stop{0};
    std::atomic<bool> m_closing{false};
    unsigned m_run = 0; // the runs started, on the window's thread
    QSemaphore m_shown;
};

} // namespace stripewell::windows
