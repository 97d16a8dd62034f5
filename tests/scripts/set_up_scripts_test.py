"""scripts/run and scripts/build with the tools they call replaced by recorders: what runs when."""

import os
import shutil
import stat
import subprocess
import tempfile
import unittest

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

RECORDER = """#!/bin/sh
echo "$(basename "$0") $*" >> "$CALLS"
"""
# Every package counts as installed, so scripts/deps installs nothing.
DPKG_QUERY = RECORDER + """for a in "$@"; do case $a in -*) ;; *) echo "$a install ok installed" ;; esac; done
"""


class SetUpScripts(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.bin = os.path.join(self.tmp.name, "bin")
        os.mkdir(self.bin)
        for tool, text in [("cmake", RECORDER), ("apt-get", RECORDER), ("sudo", RECORDER),
                           ("ninja", RECORDER), ("dpkg-query", DPKG_QUERY)]:
            path = os.path.join(self.bin, tool)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
        self.calls = os.path.join(self.tmp.name, "calls")
        self.build = os.path.join(self.tmp.name, "build")

    def tearDown(self):
        self.tmp.cleanup()

    def run_script(self, name, *args, display=None):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "KELVARO_TARGET")}
        env.update(PATH=self.bin + ":/usr/bin:/bin", CALLS=self.calls, KELVARO_BUILD_DIR=self.build,
                   KELVARO_JOBS="2")
        if display:
            env["DISPLAY"] = display
        done = subprocess.run(["bash", os.path.join(SOURCE, "scripts", name), *args], env=env,
                              capture_output=True, text=True, timeout=60)
        return done, self.recorded()

    def recorded(self, tool=None):
        if not os.path.exists(self.calls):
            return []
        with open(self.calls) as f:
            lines = f.read().splitlines()
        return [line for line in lines if tool is None or line.startswith(tool + " ")]

    def test_format_refuses_what_is_not_c_or_cpp(self):
        script = os.path.join(self.tmp.name, "bench.sh")
        text = "#!/usr/bin/env bash\nfor f in a b; do echo \"$f\"; done\n"
        with open(script, "w") as f:
            f.write(text)
        for args in (["--fix", script], [script]):
            done, _ = self.run_script("check-format", *args)
            self.assertEqual(done.returncode, 2, args)
            self.assertIn("is not a C or C++ source", done.stderr)
        with open(script) as f:
            self.assertEqual(f.read(), text)

    def test_run_without_a_display_stops_before_anything_else(self):
        done, calls = self.run_script("run")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, "Kelvaro needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n")
        self.assertEqual(calls, [])
        self.assertFalse(os.path.exists(self.build))

    def test_configure_only_when_the_build_folder_is_new(self):
        configure = f"cmake -S . -B {self.build} -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARO_WERROR=ON"
        launcher = " -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
        build_all = f"cmake --build {self.build} --parallel 2"
        cases = [
            # (arguments, build folder already configured, ccache installed, cmake calls)
            ((), False, False, [configure, build_all]),
            ((), False, True, [configure + launcher, build_all]),
            ((), True, True, [build_all]),
            (("-DKELVARO_SANITIZE=ON",), True, False, [configure + " -DKELVARO_SANITIZE=ON", build_all]),
            (("-DKELVARO_SANITIZE=ON",), True, True, [configure + launcher + " -DKELVARO_SANITIZE=ON", build_all]),
        ]
        fake_ccache = os.path.join(self.bin, "ccache")
        for args, configured, ccache, expected in cases:
            with self.subTest(args=args, configured=configured, ccache=ccache):
                if not ccache and shutil.which("ccache", path="/usr/bin:/bin"):
                    self.skipTest("ccache is installed on this machine")
                if ccache:
                    shutil.copy(os.path.join(self.bin, "ninja"), fake_ccache)
                elif os.path.exists(fake_ccache):
                    os.remove(fake_ccache)
                if os.path.exists(self.calls):
                    os.remove(self.calls)
                os.makedirs(self.build, exist_ok=True)
                ninja_file = os.path.join(self.build, "build.ninja")
                if configured:
                    open(ninja_file, "w").close()
                elif os.path.exists(ninja_file):
                    os.remove(ninja_file)
                done, _ = self.run_script("build", *args)
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(self.recorded("cmake"), expected)
                self.assertEqual(self.recorded("apt-get"), [])

    def test_run_builds_only_the_program(self):
        program = os.path.join(self.build, "bin", "kelvaro")
        os.makedirs(os.path.dirname(program))
        with open(program, "w") as f:
            f.write(RECORDER)
        os.chmod(program, 0o755)
        done, _ = self.run_script("run", "--no-file-scan", display=":7")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(self.recorded("cmake")[-1], f"cmake --build {self.build} --parallel 2 --target kelvaro")
        self.assertEqual(self.recorded("kelvaro"), ["kelvaro --no-file-scan"])


if __name__ == "__main__":
    unittest.main()
