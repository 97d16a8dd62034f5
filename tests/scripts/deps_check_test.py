"""The package check's rules on a small recorded input: scripts/deps' list, apt-cache's closure,
dpkg's owners and the build's used files."""

import os
import sys
import unittest

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE, "scripts"))
import deps_check  # noqa: E402

FIXTURES = os.path.join(SOURCE, "tests", "fixtures", "deps_check")


def fixture(name):
    with open(os.path.join(FIXTURES, name), encoding="utf-8") as f:
        return f.read()


class RecordedInput(unittest.TestCase):
    def setUp(self):
        self.listed = deps_check.listed_packages(fixture("deps"))
        self.allowed = deps_check.closure(fixture("apt-cache-depends.txt")) | set(self.listed)
        self.owned_by = deps_check.owners(fixture("dpkg-search.txt"))

    def test_parsed_lists(self):
        self.assertEqual(self.listed, ["qt6-charts-dev", "zlib1g-dev"])
        # Hard dependencies, a virtual package's provider; never the recommended OpenGL files.
        self.assertTrue({"libqt6core6", "libc6", "libgl-dev", "libqt6charts6"} <= self.allowed)
        self.assertNotIn("libqt6opengl6-dev", self.allowed)
        self.assertEqual(self.owned_by["/usr/include/GL"], {"libc6-dev", "libgl-dev"})
        self.assertNotIn("/bin/sh", self.owned_by)

    def test_each_used_file(self):
        # (file used, real path when it is a link, package reported missing or None, owned by nobody)
        cases = [
            ("/usr/include/x86_64-linux-gnu/qt6/QtCharts/qchart.h", None, None, False),  # listed
            ("/usr/include/GL/gl.h", None, None, False),  # a virtual dependency's provider
            ("/usr/lib/x86_64-linux-gnu/libQt6Core.so.6", None, None, False),  # hard dependency
            ("/usr/lib/x86_64-linux-gnu/cmake/Qt6OpenGL/Qt6OpenGLConfig.cmake", None,
             "libqt6opengl6-dev", False),  # only recommended
            ("/lib/x86_64-linux-gnu/libQt6Core.so.6", None, None, False),  # owned as /usr/lib/…
            ("/usr/lib/x86_64-linux-gnu/libc.so.6", None, None, False),  # owned as /lib/…
            ("/lib/x86_64-linux-gnu/libxkbcommon.so.0", "/usr/lib/x86_64-linux-gnu/libxkbcommon.so.0.0.0",
             "libxkbcommon0", False),  # a link, owned under its real name, by no listed package
            ("/usr/local/lib/libhand.so.1", None, None, True),  # installed by hand
        ]
        for path, real, package, unowned in cases:
            with self.subTest(path=path):
                resolved = {path: real} if real else {}
                missing, nobody = deps_check.find_missing({path: "used"}, self.owned_by, self.allowed, resolved)
                self.assertEqual(list(missing), [package] if package else [])
                self.assertEqual(nobody, [(path, "used")] if unowned else [])

    def test_report_names_package_and_file(self):
        used = {"/usr/lib/x86_64-linux-gnu/cmake/Qt6OpenGL/Qt6OpenGLConfig.cmake": "read by the configure step",
                "/usr/include/GL/gl.h": "included by main.cpp.o"}
        missing, nobody = deps_check.find_missing(used, self.owned_by, self.allowed)
        self.assertEqual(deps_check.report(missing, nobody, [("libplist-2.0.so.3", "linked by kelvaro")]), [
            "missing package libqt6opengl6-dev: /usr/lib/x86_64-linux-gnu/cmake/Qt6OpenGL/Qt6OpenGLConfig.cmake"
            " (read by the configure step)",
            "library libplist-2.0.so.3 not found (linked by kelvaro)",
        ])

    def test_build_outputs(self):
        skip = ["/work/kelvaro"]
        self.assertEqual(deps_check.ninja_deps(fixture("ninja-deps.txt"), skip), {
            "/usr/include/x86_64-linux-gnu/qt6/QtCharts/qchart.h": "CMakeFiles/kelvaro_core.dir/src/ui/chart.cpp.o",
            "/usr/include/GL/gl.h": "CMakeFiles/kelvaro_core.dir/src/ui/chart.cpp.o",
        })
        self.assertEqual(deps_check.ninja_query_inputs(fixture("ninja-query.txt"), skip),
                         ["/usr/lib/x86_64-linux-gnu/cmake/Qt6OpenGL/Qt6OpenGLConfig.cmake"])
        libraries, lost = deps_check.ldd_libraries(fixture("ldd.txt"), skip)
        self.assertEqual(libraries, {"/lib/x86_64-linux-gnu/libQt6Core.so.6", "/usr/lib/x86_64-linux-gnu/libc.so.6",
                                     "/lib64/ld-linux-x86-64.so.2"})
        self.assertEqual(lost, ["libplist-2.0.so.3"])
        # ldd run on two programs heads each one's part with its path.
        two = "/b/bin/kelvaro:\n" + fixture("ldd.txt") + "/b/bin/kit_gallery:\n\tnot a dynamic executable\n"
        sections = deps_check.ldd_sections(two, ["/b/bin/kelvaro", "/b/bin/kit_gallery"])
        self.assertEqual([program for program, _ in sections], ["/b/bin/kelvaro", "/b/bin/kit_gallery"])
        self.assertEqual(deps_check.ldd_libraries(sections[0][1], skip), (libraries, lost))
        missing, nobody = deps_check.find_missing({p: "linked" for p in libraries}, self.owned_by, self.allowed)
        self.assertEqual((missing, nobody), ({}, []))


if __name__ == "__main__":
    unittest.main()
