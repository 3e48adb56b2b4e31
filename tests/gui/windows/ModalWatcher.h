// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

namespace stripewell::testing {

// While it lives, answers each modal window that opens: records its object name and hands it to
// the answer, which must close it. A modal window runs its own event loop, so the answer comes
// from a timer that polls for it, as a user would come to it.
class ModalWatcher {
public:
    using Answer = std::function<void(QWidget&)>;

    explicit ModalWatcher(Answer answer = [](QWidget& modal) { modal.close(); })
        : m_answer(std::move(answer)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(10);
        ++Count();
    }
    ~ModalWatcher() { --Count(); }
    ModalWatcher(const ModalWatcher&) = delete;
    ModalWatcher& operator=(const ModalWatcher&) = delete;

    // How many watchers live now.
    static int Watching() { return Count(); }

    std::vector<QString> seen;

private:
    static int& Count() {
        static int count = 0;
        return count;
    }

    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            m_answered = nullptr;
            return;
        }
        if (modal == m_answered) {
            return;
        }
        m_answered = modal;
        seen.push_back(modal->objectName());
        m_answer(*modal);
        if (!modal->isVisible()) {
            m_answered = nullptr; // the same window may come again at once
        }
    }

    Answer m_answer;
    QTimer m_timer;
    QPointer<QWidget> m_answered;
};

} // namespace stripewell::testing
