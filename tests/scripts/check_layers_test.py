#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The layer check on small trees: what it must refuse, and what it must let through."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

CHECK = pathlib.Path(sys.argv.pop(1)).resolve()

# Each case: files of a tree (path -> text), and the words the check must print; None: passes.
CASES = {
    "downward includes pass": (
        {"core/encoding/A.h": "", "core/output/B.h": '#include "encoding/A.h"\n',
         "adapters/platform/C.h": '#include "output/B.h"\n#include <QString>\n',
         "gui/windows/D.h": '#include "platform/C.h"\n#include "config/BuildConfig.h"\n',
         "programs/cli/E.cpp": '#include "windows/D.h"\n#include "encoding/A.h"\n'},
        None),
    "an include of a layer above": (
        {"core/output/B.h": '#include "windows/D.h"\n', "gui/windows/D.h": ""},
        "core/output/B.h: #include windows/D.h: gui/windows is a layer above core/output"),
    "two folders of one layer including each other": (
        {"core/encoding/A.h": '#include "output/B.h"\n', "core/output/B.h": '#include "encoding/A.h"\n'},
        "core/encoding and core/output include each other"),
    "a longer cycle": (
        {"core/a/A.h": '#include "b/B.h"\n', "core/b/B.h": '#include "c/C.h"\n',
         "core/c/C.h": '#include "a/A.h"\n'},
        "folders include each other in a cycle: core/a -> core/b -> core/c -> core/a"),
    "Qt in the core": (
        {"core/settings/S.h": "#include <QString>\n"},
        "core/settings/S.h: #include QString: the core is without Qt"),
    "source files outside the layers": (
        {"app/MainWindow.cpp": ""},
        "app/: source files outside the layers"),
    "downward links pass, however CMake writes them": (
        {"core/sheet/CMakeLists.txt":
             "# target_link_libraries(label_sheets PRIVATE cli_pictures) would be wrong\n"
             "add_library(label_sheets STATIC Sheet.cpp)\n"
             "target_link_libraries(label_sheets\n    PUBLIC encoding\n"
             "    PRIVATE $<TARGET_NAME:rows> Freetype::Freetype)\n",
         "core/sheet/Sheet.cpp": "",
         "programs/cli/CMakeLists.txt":
             "add_library(cli_pictures STATIC A.cpp)\n"
             "target_link_libraries(cli_pictures PUBLIC label_sheets)\n"
             "add_test(NAME cli_links COMMAND sh -c [[libs=$(ldd \"$0\") && echo cli_pictures)]])\n",
         "tests/core/sheet/CMakeLists.txt":
             "add_library(test_sheet_fixtures STATIC F.cpp)\n"
             "target_link_libraries(test_sheet_fixtures PUBLIC label_sheets)\n"
             "stripewell_add_test(sheet_tests SOURCES \"S.cpp\" LIBS label_sheets test_sheet_fixtures\n"
             "    TIMEOUT 300 ENVIRONMENT \"A=cli_pictures\")\n"},
        None),
    "a core library that links a front end's library": (
        {"core/sheet/CMakeLists.txt":
             "add_library(label_sheets STATIC Sheet.cpp)\n"
             "target_link_libraries(label_sheets PUBLIC encoding PRIVATE cli_pictures)\n",
         "programs/cli/CMakeLists.txt": "add_library(cli_pictures STATIC A.cpp)\n"},
        "core/sheet/CMakeLists.txt: label_sheets links cli_pictures: programs/cli is a layer above "
        "core/sheet"),
    "a core folder's test that links a front end's library": (
        {"tests/core/sheet/CMakeLists.txt":
             "stripewell_add_test(sheet_tests\n    SOURCES SheetTest.cpp\n"
             "    LIBS label_sheets cli_pictures\n    TIMEOUT 300)\n",
         "programs/cli/CMakeLists.txt": "add_library(cli_pictures STATIC A.cpp)\n"},
        "tests/core/sheet/CMakeLists.txt: sheet_tests links cli_pictures: programs/cli is a layer "
        "above core/sheet"),
    "a core folder's fuzz target that links a front end's library": (
        {"tests/core/rows/CMakeLists.txt":
             "stripewell_add_fuzzer(fuzz_csv_reader FuzzCsvReader.cpp cli_pictures)\n",
         "programs/cli/CMakeLists.txt": "add_library(cli_pictures STATIC A.cpp)\n"},
        "tests/core/rows/CMakeLists.txt: fuzz_csv_reader links cli_pictures: programs/cli is a "
        "layer above core/rows"),
    "a window's test that links the desktop program": (
        {"tests/gui/windows/CMakeLists.txt":
             "add_executable(window_tests MainWindowTest.cpp)\n"
             "target_link_libraries(window_tests PRIVATE desktop_program windows)\n",
         "programs/desktop/CMakeLists.txt": "add_library(desktop_program STATIC Application.cpp)\n",
         "gui/windows/CMakeLists.txt": "add_library(windows STATIC MainWindow.cpp)\n"},
        "tests/gui/windows/CMakeLists.txt: window_tests links desktop_program: programs/desktop is "
        "a layer above gui/windows"),
    "the tests' support outside the tests": (
        {"core/output/B.cpp": '#include "tests/support/TempDir.h"\n'},
        "only tests include the tests' support"),
}


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for name, (files, expected) in CASES.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as top:
                for path, text in files.items():
                    file = pathlib.Path(top, path)
                    file.parent.mkdir(parents=True, exist_ok=True)
                    file.write_text(text)
                run = subprocess.run([sys.executable, CHECK, top], capture_output=True, text=True)
                if expected is None:
                    self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                else:
                    self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                    self.assertIn(expected, run.stdout)


if __name__ == "__main__":
    unittest.main()
