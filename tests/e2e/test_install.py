"""What `cmake --install` and `cpack -G DEB` make of a build: the install
tree under any prefix and under DESTDIR, and a Debian package holding the
same files with dependencies computed from the binaries."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else "build"
CMAKE = shutil.which("cmake") or "cmake"
CPACK = os.path.join(os.path.dirname(CMAKE), "cpack")

PROGRAMS = ["bin/sprintova", "bin/sprintova-slips"]
FILES = PROGRAMS + ["share/man/man1/sprintova.1", "share/man/man1/sprintova-slips.1",
                    "share/doc/sprintova/README.md", "share/doc/sprintova/copyright",
                    "share/doc/sprintova/doc/slips.md", "share/doc/sprintova/doc/web.md",
                    "share/bash-completion/completions/sprintova-slips"]
# The web page, where the build made it: the page, and the module beside it.
if os.path.isdir(os.path.join(BUILD, "web")):
    FILES += ["share/sprintova/web/" + name for name in (
        "index.html", "page.js", "style.css", "sprintova.js", "sprintova.mjs",
        "sprintova-engine.js", "log-worker.js", "service-worker.js", "manifest.webmanifest",
        "icon.svg")]


def install(prefix, destdir=None):
    environment = dict(os.environ)
    if destdir is not None:
        environment["DESTDIR"] = destdir
    subprocess.run([CMAKE, "--install", BUILD, "--prefix", prefix], check=True,
                   capture_output=True, env=environment)


class InstallTree(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="sprintova-install-")

    def tearDown(self):
        shutil.rmtree(self.directory, ignore_errors=True)

    def check_tree(self, root):
        for name in FILES:
            self.assertTrue(os.path.isfile(os.path.join(root, name)), name)
        for name in PROGRAMS:
            self.assertTrue(os.access(os.path.join(root, name), os.X_OK), name)

    def test_any_prefix(self):
        prefix = os.path.join(self.directory, "opt", "sprintova")
        install(prefix)
        self.check_tree(prefix)
        done = subprocess.run([os.path.join(prefix, "bin/sprintova")], input=b" 0\n",
                              capture_output=True, timeout=30)
        self.assertEqual(done.returncode, 0)
        self.assertIn(b"Sprintova - Version 1.6", done.stdout)
        done = subprocess.run([os.path.join(prefix, "bin/sprintova-slips"), "--version"],
                              capture_output=True, timeout=30)
        self.assertEqual(done.returncode, 0)
        self.assertTrue(done.stdout.startswith(b"sprintova-slips 1.6"), done.stdout)

    def test_staged_under_destdir(self):
        stage = os.path.join(self.directory, "stage")
        install("/usr/local", destdir=stage)
        self.check_tree(os.path.join(stage, "usr/local"))

    def test_debian_package(self):
        subprocess.run([CPACK, "-G", "DEB", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                        "-B", self.directory], check=True, capture_output=True)
        packages = [name for name in os.listdir(self.directory) if name.endswith(".deb")]
        self.assertEqual(len(packages), 1, packages)
        package = os.path.join(self.directory, packages[0])
        self.assertTrue(packages[0].startswith("sprintova_"), packages[0])
        contents = subprocess.run(["dpkg-deb", "--contents", package], check=True,
                                  capture_output=True, text=True).stdout
        for name in FILES:
            self.assertIn("./usr/" + name, contents)
        depends = subprocess.run(["dpkg-deb", "--field", package, "Depends"], check=True,
                                 capture_output=True, text=True).stdout
        for library in ["libc6", "libncursesw6", "libcairo2", "libcsv3"]:
            self.assertIn(library, depends)


if __name__ == "__main__":
    unittest.main()
