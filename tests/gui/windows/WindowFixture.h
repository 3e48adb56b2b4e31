// SPDX-License-Identifier: MIT
#pragma once

#include "platform/BarCodeFonts.h"
#include "settings/SettingsFile.h"
#include "tests/gui/windows/ModalWatcher.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/FakeFileStore.h"
#include "windows/MainWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace stripewell::testing {

// A window's control, found by its object name as a user finds it by its place.
template <typename Widget> Widget* Child(QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Waits, handling events, until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

// A main window over a temporary documents folder and an in-memory settings file.
class WindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const int loaded = platform::LoadBarCodeFonts();
        ASSERT_EQ(loaded, 25);
    }

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        desktop.documents = home.filePath(QStringLiteral("Documents"));
        ASSERT_TRUE(QDir().mkpath(desktop.documents + QStringLiteral("/Tallon")));
        // Every modal window is answered as soon as it is up: by the test's answerModal, or
        // else closed. Each showing is recorded by its object name.
        QObject::connect(&modalWatch, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A test's own ModalWatcher answers while it lives.
            if (modal == nullptr || m_answering || ModalWatcher::Watching() > 0) {
                return;
            }
            m_answering = true;
            modals.push_back(modal->objectName());
            if (answerModal) {
                answerModal(*modal);
            }
            if (modal->isVisible()) {
                modal->close();
            }
            m_answering = false;
        });
        modalWatch.start(5);
    }

    void TearDown() override {
        CloseWindow();
        modalWatch.stop();
    }

    std::filesystem::path SettingsPath() const {
        return QFile::encodeName(desktop.documents + QStringLiteral("/Tallon/stripewelltips.ini"))
            .toStdString();
    }

    void SetSettingsFile(std::string_view content) { files.SetFile(SettingsPath(), content); }
    std::string SettingsText() const { return files.File(SettingsPath()).value_or("<missing>"); }
    settings::SettingsFile Settings() { return settings::SettingsFile(SettingsPath(), files); }

    // Builds and shows the window and waits for its start-up sequence; over the fake desktop
    // unless the test gives another.
    windows::MainWindow& Start() { return Start(desktop); }
    windows::MainWindow& Start(platform::Desktop& on) {
        form = std::make_unique<windows::MainWindow>(on, files);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(WaitFor([this] { return form->StartupDone(); }));
        QCoreApplication::processEvents();
        // A modal window of the start-up may have taken the activation with it.
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }

    void CloseWindow() {
        if (form) {
            form->close();
            form.reset();
        }
    }

    template <typename Widget> Widget* Find(const char* name) {
        auto* widget = form->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QWidget* Focused() const { return QApplication::focusWidget(); }

    void Click(const char* name) {
        auto* button = Find<QAbstractButton>(name);
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        QCoreApplication::processEvents();
    }

    void Make(const QString& number, const QString& supplement = {}) {
        Child<QLineEdit>(*form, "BarTextInput")->setText(number);
        Child<QLineEdit>(*form, "BarSupInput")->setText(supplement);
        Click("MakeButtonClick");
    }

    // The character format of the sample box's first character.
    QTextCharFormat SampleFormat() const {
        QTextCursor cursor(Child<QTextEdit>(*form, "BarCodeOut")->document());
        cursor.setPosition(1);
        return cursor.charFormat();
    }
    QString SampleFamily() const {
        const QStringList families = SampleFormat().fontFamilies().toStringList();
        return families.isEmpty() ? QString() : families.front();
    }

    QTemporaryDir home;
    QTimer modalWatch;
    std::vector<QString> modals;               // the modal windows shown, in order
    std::function<void(QWidget&)> answerModal; // acts on a modal window; it is closed after
    bool m_answering = false;
    FakeDesktop desktop;
    FakeFileStore files;
    std::unique_ptr<windows::MainWindow> form;
};

} // namespace stripewell::testing
