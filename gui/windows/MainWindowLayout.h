// SPDX-License-Identifier: MIT
#pragma once

#include <array>

class QAction;
class QCheckBox;
class QMenuBar;
class QWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;

namespace stripewell::windows {

// The main window's controls that its code works with, kept by the rows of its control table.
struct MainWindowControls {
    QLabel* heading = nullptr;
    QGroupBox* typeGroup = nullptr;
    QRadioButton* upcA = nullptr;
    QRadioButton* upcE = nullptr;
    QGroupBox* supplementGroup = nullptr;
    QRadioButton* noSupplement = nullptr;
    QRadioButton* twoDigitSupplement = nullptr;
    QRadioButton* fiveDigitSupplement = nullptr;
    QGroupBox* heightGroup = nullptr;
    QRadioButton* heightA = nullptr;
    QRadioButton* heightB = nullptr;
    QRadioButton* heightC = nullptr;
    QRadioButton* heightD = nullptr;
    QRadioButton* heightE = nullptr;
    QGroupBox* widthGroup = nullptr;
    QComboBox* pointSize = nullptr;
    QCheckBox* humanReadable = nullptr;
    QCheckBox* tipsAtStart = nullptr;
    QCheckBox* simple = nullptr;
    QPushButton* tipsButton = nullptr;
    QToolButton* aboutButton = nullptr;
    QPushButton* helpButton = nullptr;
    QToolButton* controlsListButton = nullptr;
    QLabel* numberPrompt = nullptr;
    QLineEdit* numberBox = nullptr;
    QLabel* supplementPrompt = nullptr;
    QLineEdit* supplementBox = nullptr;
    QPushButton* makeButton = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* labelsButton = nullptr;
    QPushButton* sampleButton = nullptr;
    QPushButton* exportButton = nullptr;
    QLineEdit* dataString = nullptr;
    QTextEdit* sample = nullptr;
    QLabel* productLink = nullptr;
    // Outside the client area: the menu bar above it and its menu's windows.
    QWidget* clientArea = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* checkPicture = nullptr;
    QAction* labelSheets = nullptr;
    QAction* batchPictures = nullptr;

    // In the order of BarHeight.
    std::array<QRadioButton*, 5> Heights() const {
        return {heightA, heightB, heightC, heightD, heightE};
    }
    // In the order of SupplementKind.
    std::array<QRadioButton*, 3> Supplements() const {
        return {noSupplement, twoDigitSupplement, fiveDigitSupplement};
    }
};

// Gives the main window its name, title, face and fixed size, builds its controls from its
// table, puts the menu bar above them and gives back the ones its code works with. The client
// area keeps its size and every control its place in it; the window grows by the menu bar.
MainWindowControls BuildMainWindowLayout(QWidget& window);

// Simple mode moves the height and width groups left, into the room of the hidden type and
// supplement groups; leaving it puts them back at their places in the table.
void PlaceGroupsForSimpleMode(const MainWindowControls& controls, bool simple);

} // namespace stripewell::windows
