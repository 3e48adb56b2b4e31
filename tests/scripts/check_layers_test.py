#!/usr/bin/env python3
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
