"""The web page in Debian's chromium, headless, driven through chromedriver:
its figures and a log's download held against sprintova-slips on the same
input, the layout at a phone's size and a desktop's, the keyboard alone,
and the page served once and then opened with no network.

    python3 test_page.py BUILD

BUILD holds the page (BUILD/web) and the program (BUILD/sprintova-slips).
Screenshots go to BUILD/web-screenshots/, and the measurements (first
result, one calculation against the program's, rows a second, the page's
size) to BUILD/web-measurements.txt, for a person to look at."""

import base64
import csv
import functools
import http.server
import io
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import slips_world  # noqa: E402  (the slips' end-to-end fixtures)
from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

BUILD = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else "build")
PAGE = os.path.join(BUILD, "web")
PROGRAM = os.path.join(BUILD, "sprintova-slips")
SHOTS = os.path.join(BUILD, "web-screenshots")
MEASUREMENTS = os.path.join(BUILD, "web-measurements.txt")
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

# The most the page may weigh: every file it loads.
MOST_PAGE_BYTES = 1000 * 1000

MIXED_LOG = slips_world.MIXED_LOG

# pair, first, second, checks: estimated, refused by each window and check,
# and times that are no numbers.
RUNS = [
    ("60-1320", "1.50", "10.00", "dialogue"),
    ("60-1320", "0.98", "6.5", "dialogue"),
    ("60-1320", "0.98", "6.5", "model"),
    ("60-1320", "0.95", "10", "model"),
    ("60-330", "1.41", "3.92", "dialogue"),
    ("60-660", "1.8", "8.05", "dialogue"),
    ("660-1320", "8.05", "12.60", "dialogue"),
    ("660-1320", "6", "12", "dialogue"),
    ("660-1320", "4.281", "6.636", "model"),
    ("1320-1320mph", "12.5", "110", "dialogue"),
    ("660-660mph", "7,9", "88", "model"),
    ("60-1320", "1,5", "10", "dialogue"),
    ("60-1320", "-1.5", "10", "model"),
    ("60-1320", "1.5", "1e30", "dialogue"),
]

MARKS = [("60 ft", "est_60ft", "est_60ft_mph", None),
         ("330 ft", "est_330ft", "est_330ft_mph", None),
         ("1/8 mile", "est_660ft", "est_660ft_mph", "est_660ft_trap"),
         ("1000 ft", "est_1000ft", "est_1000ft_mph", None),
         ("1/4 mile", "est_1320ft", "est_1320ft_mph", "est_1320ft_trap")]
FROM_REST = [15, 30, 45, 60, 75, 90, 100, 110, 125, 140]


def program(args, log):
    run = subprocess.run([PROGRAM, *args], input=log, capture_output=True, check=False)
    return run.returncode, run.stdout, run.stderr.decode()


def one_run(pair, first, second, checks):
    columns = [part if part.endswith("mph") else part + "ft" for part in pair.split("-")]
    quoted = lambda t: '"%s"' % t.replace('"', '""')
    log = "%s,%s\n%s,%s\n" % (columns[0], columns[1], quoted(first), quoted(second))
    _, out, _ = program(["--pair", pair, "--checks", checks], log.encode())
    header, row = list(csv.reader(io.StringIO(out.decode())))
    return dict(zip(header, row))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(folder):
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for argument in ("--headless", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--user-data-dir=" + profile):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)


measured = {}


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(SHOTS, exist_ok=True)
        cls.folder = tempfile.mkdtemp(prefix="sprintova-page-")
        cls.server = serve(PAGE)
        cls.url = "http://127.0.0.1:%d/" % cls.server.server_address[1]
        cls.driver = browser(os.path.join(cls.folder, "profile"))
        cls.driver.set_script_timeout(120)
        cls.size(1280, 800)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def size(cls, width, height, dark=False):
        cls.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})
        cls.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "dark" if dark else "light"}]})

    def open(self, url=None):
        self.driver.get(url or self.url)
        self.wait_for_first_result()

    def wait_for_first_result(self):
        WebDriverWait(self.driver, 30).until(
            lambda d: d.execute_script("return globalThis.sprintovaFirstResult !== undefined"))

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def enter(self, pair, first, second, checks):
        d = self.driver
        Select(d.find_element(By.ID, "pair")).select_by_value(pair)
        d.find_element(By.CSS_SELECTOR, 'input[name="checks"][value="%s"]' % checks).click()
        self.js("document.getElementById('run-status').textContent = ''")
        for field, text in (("first", first), ("second", second)):
            element = d.find_element(By.ID, field)
            element.clear()
            element.send_keys(text)
        d.find_element(By.ID, "second").send_keys(Keys.ENTER)
        WebDriverWait(d, 30).until(
            lambda d: d.find_element(By.ID, "run-status").text != "")

    def tables(self, holder):
        return self.js("""
            return [...document.querySelectorAll(arguments[0] + ' table')].map((t) =>
              [...t.querySelectorAll('tr')].map((r) => [...r.children].map((c) => c.textContent)));
        """, holder)

    def message(self, field):
        return self.driver.find_element(By.ID, field + "-message").text

    def test_every_figure_of_a_table_of_runs_is_the_programs(self):
        self.open()
        for pair, first, second, checks in RUNS:
            where = "%s %s %s %s" % (pair, first, second, checks)
            expected = one_run(pair, first, second, checks)
            self.enter(pair, first, second, checks)
            status = self.driver.find_element(By.ID, "run-status").text
            reached = any(expected[k] for k in expected if k.startswith("est_"))
            if expected["status"] == "estimated" and not reached:
                self.assertIn("reaches none of the marks", status, where)
                self.assertEqual(self.tables("#run-figures"), [], where)
            elif expected["status"] == "estimated":
                marks, rest, fit = self.tables("#run-figures")
                for (name, *keys), shown in zip(MARKS, marks[1:]):
                    self.assertEqual(shown, [name] + [expected[k] if k else "" for k in keys], where)
                for mph, shown in zip(FROM_REST, rest[1:]):
                    self.assertEqual(shown[1], expected["est_0_%d" % mph] or "not reached", where)
                fit = dict(fit)
                self.assertEqual(fit["G at 60 mph"], expected["est_g60"], where)
                self.assertEqual(fit["1/4 to 1/8 mile time"], expected["est_ratio"], where)
                if expected["fit_miss"]:
                    unit = "mph" if pair.endswith("mph") else "s"
                    self.assertEqual(fit["Fit's miss (%s)" % unit], expected["fit_miss"], where)
                self.assertEqual(fit.get("Note", ""), expected["note"], where)
                self.assertTrue(self.js("return !!document.querySelector('#run-picture svg')"),
                                where)
            elif expected["status"] == "refused":
                rule = expected["note"].split(": ")[1]
                self.assertIn(expected["note"].split(": ", 1)[1], status, where)
                self.assertIn(rule, self.message("run"), where)
                if rule.endswith("window"):
                    self.assertIn("the checks for fast cars take it", status, where)
                self.assertEqual(self.tables("#run-figures"), [], where)
            else:
                self.assertEqual(expected["status"], "bad input", where)
                self.assertIn('"%s" is not a number' % first, self.message("first"), where)
                self.assertIn("write the decimal point as a point", self.message("first"), where)
        # An empty field is named beside it, and nothing is estimated.
        self.driver.find_element(By.ID, "first").clear()
        self.driver.find_element(By.ID, "first").send_keys(Keys.ENTER)
        self.assertIn("Type the 60 ft time", self.message("first"))

    def answer_log(self, path, **options):
        d = self.driver
        for name, value in options.items():
            Select(d.find_element(By.ID, "log-" + name)).select_by_value(value)
        self.js("document.getElementById('log-result').hidden = true")
        d.find_element(By.ID, "log-file").send_keys(path)
        started = time.monotonic()
        d.find_element(By.ID, "log-run").click()
        WebDriverWait(d, 120).until(
            lambda d: d.execute_script(
                "return !document.getElementById('log-result').hidden"
                " || document.getElementById('log-message').textContent !== ''"))
        return time.monotonic() - started

    def download(self):
        return base64.b64decode(self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            fetch(document.getElementById('log-download').href).then((r) => r.arrayBuffer())
              .then((b) => { let s = ''; for (const c of new Uint8Array(b)) s += String.fromCharCode(c);
                             done(btoa(s)); });
        """))

    def write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(text if isinstance(text, bytes) else text.encode())
        return path

    def test_a_logs_download_is_the_programs_answer_byte_for_byte(self):
        self.open()
        mixed = self.write("mixed.csv", MIXED_LOG)
        more = os.path.join(os.path.abspath(DATA), "real-slips-more.csv")
        cases = [(mixed, {"format": "csv", "pair": "auto", "checks": "dialogue"}, []),
                 (mixed, {"format": "json", "pair": "auto", "checks": "model"},
                  ["--format", "json", "--checks", "model"]),
                 (more, {"format": "csv", "pair": "60-1320", "checks": "model"},
                  ["--pair", "60-1320", "--checks", "model"])]
        for path, options, args in cases:
            self.answer_log(path, **options)
            with open(path, "rb") as f:
                status, out, err = program(args + ["-"], f.read())
            self.assertEqual(self.download(), out, path)
            account = [li.text for li in self.driver.find_elements(By.CSS_SELECTOR, "#log-account li")]
            self.assertEqual(["sprintova-slips: " + line for line in account], err.splitlines())
            self.assertTrue(self.js("return !!document.querySelector('#log-picture svg')"))
        name = self.driver.find_element(By.ID, "log-download").get_attribute("download")
        self.assertEqual(name, "real-slips-more-answer.csv")

    def test_a_long_log_shows_its_progress_and_can_be_cancelled(self):
        self.open()
        d = self.driver
        season = self.write("long-season.csv", slips_world.passes(20000))
        Select(d.find_element(By.ID, "log-format")).select_by_value("csv")
        d.find_element(By.ID, "log-file").send_keys(season)
        d.find_element(By.ID, "log-run").click()
        # The bar moves while the workers answer their parts.
        WebDriverWait(d, 60).until(
            lambda d: d.execute_script("return document.getElementById('log-bar').value > 0"))
        self.assertTrue(self.js("return document.getElementById('log-run').disabled"))
        d.find_element(By.ID, "log-cancel").click()
        WebDriverWait(d, 10).until(lambda d: self.message("log") != "")
        self.assertEqual(self.message("log"), "Cancelled: nothing was answered.")
        self.assertTrue(self.js("return document.getElementById('log-progress').hidden"))
        # New workers take the next log, and answer it whole.
        mixed = self.write("after-cancel.csv", MIXED_LOG)
        self.js("document.getElementById('log-message').textContent = ''")
        self.answer_log(mixed, format="csv", pair="auto", checks="dialogue", delimiter=",")
        self.assertEqual(self.message("log"), "")
        self.assertEqual(self.download(), program(["-"], MIXED_LOG.encode())[1])

    def test_a_bad_file_gets_its_message_beside_it(self):
        self.open()
        binary = bytes(range(256)) * 64
        cases = [
            ("malformed.csv", '60ft,ET\n1.5,10\n"1.6,11\n', "malformed.csv:3: "),
            ("columns.csv", "a,b\n1,2\n", "columns.csv:1: "),
            ("binary.bin", binary, "binary.bin"),
            ("passes.json", '[{"60ft": 1.5, "ET": 10}, {"60ft": "1,5", "ET": 10}]', None),
            ("broken.json", '[{"60ft": 1.5', "broken.json: the JSON cannot be read"),
        ]
        for name, text, message in cases:
            self.answer_log(self.write(name, text), format="csv", pair="auto", checks="dialogue",
                            delimiter=",")
            shown = self.message("log")
            if message is None:
                self.assertEqual(shown, "")
                self.assertEqual(self.download(), program(["-"], b"60ft,ET\n1.5,10\n\"1,5\",10\n")[1])
            else:
                self.assertTrue(shown.startswith(message), shown)
                if not name.endswith(".json"):
                    self.assertIn(program(["-"], text if isinstance(text, bytes) else text.encode())
                                  [2].split(": ", 2)[2].strip(), shown)
        # Too large a file is refused before it is read: a sparse file of 200 MB.
        big = os.path.join(self.folder, "big.csv")
        with open(big, "wb") as f:
            f.truncate(200 * 1024 * 1024)
        self.driver.find_element(By.ID, "log-file").send_keys(big)
        self.assertIn("holds 200.0 MB; the page takes logs of up to 64 MB", self.message("log"))

    def test_the_page_fits_a_phone_and_a_desk_in_light_and_dark(self):
        for width, height, dark in ((360, 740, False), (360, 740, True), (740, 360, False),
                                    (1280, 800, False)):
            self.size(width, height, dark)
            self.open()
            self.answer_log(os.path.join(os.path.abspath(DATA), "real-slips-more.csv"),
                            format="csv", pair="auto", checks="dialogue", delimiter=",")
            where = "%dx%d%s" % (width, height, " dark" if dark else "")
            shot = self.driver.execute_cdp_cmd(
                "Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True})
            with open(os.path.join(SHOTS, "page-%dx%d%s.png" % (
                    width, height, "-dark" if dark else "")), "wb") as f:
                f.write(base64.b64decode(shot["data"]))
            overflow = self.js("""
                const wide = (e) => e.scrollWidth > e.clientWidth;
                return [document.documentElement, document.body, ...document.querySelectorAll('.scroll')]
                  .filter(wide).map((e) => e.id || e.tagName);
            """)
            self.assertEqual(overflow, [], where)
            small = self.js("""
                return [...document.querySelectorAll('input:not([type=radio]), select, button, a.button, label.choice')]
                  .filter((e) => e.offsetParent !== null)
                  .filter((e) => { const r = e.getBoundingClientRect(); return r.height < 44 || r.width < 44; })
                  .map((e) => e.id || e.textContent);
            """)
            self.assertEqual(small, [], where)
            unlabelled = self.js("""
                return [...document.querySelectorAll('input, select')]
                  .filter((e) => !(e.labels && e.labels.length)).map((e) => e.id || e.name);
            """)
            self.assertEqual(unlabelled, [], where)
        self.size(1280, 800)

    def test_the_keyboard_alone_reaches_and_runs_everything(self):
        self.open()
        d = self.driver
        d.find_element(By.TAG_NAME, "h1").click()
        reached = []
        for _ in range(14):
            ActionChains(d).send_keys(Keys.TAB).perform()
            reached.append(d.switch_to.active_element.get_attribute("id") or
                           d.switch_to.active_element.get_attribute("value"))
        for wanted in ("pair", "first", "second", "dialogue", "estimate", "log-file", "log-pair",
                       "log-checks", "log-delimiter", "log-format", "log-run"):
            self.assertIn(wanted, reached)
        first = d.find_element(By.ID, "first")
        first.clear()
        first.send_keys("2.10")
        second = d.find_element(By.ID, "second")
        second.clear()
        self.js("document.getElementById('run-status').textContent = ''")
        second.send_keys("14.31", Keys.ENTER)
        WebDriverWait(d, 30).until(lambda d: d.find_element(By.ID, "run-status").text != "")
        self.assertEqual(self.tables("#run-figures")[0][5][1], one_run("60-1320", "2.10", "14.31",
                                                                      "dialogue")["est_1320ft"])

    def test_opens_from_a_folder(self):
        self.open("file://" + os.path.join(PAGE, "index.html"))
        self.assertEqual(self.tables("#run-figures")[0][1][1],
                         one_run("60-1320", "1.50", "10.00", "dialogue")["est_60ft"])
        path = self.write("folder.csv", MIXED_LOG)
        self.answer_log(path, format="csv", pair="auto", checks="dialogue", delimiter=",")
        self.assertEqual(self.download(), program(["-"], MIXED_LOG.encode())[1])

    def test_installs_as_an_app_and_works_offline_once_served(self):
        profile = os.path.join(self.folder, "offline-profile")
        server = serve(PAGE)
        url = "http://127.0.0.1:%d/" % server.server_address[1]
        driver = browser(profile)
        try:
            driver.get(url)
            WebDriverWait(driver, 30).until(lambda d: d.execute_script(
                "return navigator.serviceWorker.controller !== null"
                " && globalThis.sprintovaFirstResult !== undefined"))
            # Headless chromium shows no install prompt, but tells what would
            # keep it from offering one: nothing, with the manifest read whole.
            self.assertEqual(
                driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"], [])
            manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
            self.assertEqual(manifest["errors"], [])
            self.assertEqual(manifest["url"], url + "manifest.webmanifest")
            self.assertEqual(manifest["manifest"]["startUrl"], url)
            server.shutdown()
            server.server_close()
            driver.execute_cdp_cmd("Network.enable", {})
            driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
            driver.execute_script("globalThis.sprintovaFirstResult = undefined")
            driver.refresh()
            WebDriverWait(driver, 30).until(
                lambda d: d.execute_script("return globalThis.sprintovaFirstResult !== undefined"))
            shown = driver.execute_script(
                "return document.querySelector('#run-figures td[data-label=\"Time (s)\"]').textContent")
            self.assertEqual(shown, one_run("60-1320", "1.50", "10.00", "dialogue")["est_60ft"])
        finally:
            driver.quit()

    def test_zz_measurements(self):
        """Measured, not judged: the figures go to the build folder and the
        README states them."""
        self.size(1280, 800)
        self.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        self.open()
        measured["first result after opening (ms)"] = round(
            self.js("return globalThis.sprintovaFirstResult"))
        per_call = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            (async () => {
              for (let i = 0; i < 5; ++i) await Sprintova.estimate('60-1320', '1.50', '10.00');
              const start = performance.now();
              for (let i = 0; i < 100; ++i) await Sprintova.estimate('60-1320', '1.50', '10.00');
              done((performance.now() - start) / 100);
            })();
        """)
        # A row of a log is the program's own calculation and nothing more:
        # no picture, which the one run above draws too.
        per_row = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const log = (rows) => '60ft,1320ft\\n' + '1.50,10.00\\n'.repeat(rows);
            (async () => {
              await Sprintova.estimateLog(log(1));
              let start = performance.now();
              await Sprintova.estimateLog(log(1));
              const one = performance.now() - start;
              start = performance.now();
              await Sprintova.estimateLog(log(2000));
              done((performance.now() - start - one) / 1999);
            })();
        """)
        native = []
        for rows in (1, 2000):
            started = time.monotonic()
            program(["-q", "-j", "1"], ("60ft,1320ft\n" + "1.50,10.00\n" * rows).encode())
            native.append(time.monotonic() - started)
        native_ms = (native[1] - native[0]) / 1999 * 1000
        # One calculation is the same work on both sides: the two times read
        # from a log's row, the calculation, and the row of the answer.
        measured["one calculation in the browser, a row of a log (ms)"] = round(per_row, 3)
        measured["one calculation of sprintova-slips, one thread, a row (ms)"] = round(native_ms, 3)
        measured["browser / native"] = round(per_row / native_ms, 2)
        # The page's one run draws the run's picture as well.
        measured["one run with its picture in the browser, estimate (ms)"] = round(per_call, 3)
        measured["one run with its picture / a native row"] = round(per_call / native_ms, 2)
        season = self.write("season.csv", slips_world.passes(20000))
        seconds = self.answer_log(season, format="csv", pair="auto", checks="dialogue", delimiter=",")
        measured["20,000 rows in the workers (rows/s)"] = round(20000 / seconds)
        measured["the workers"] = self.js(
            "return Math.max(1, Math.min(8, navigator.hardwareConcurrency || 1))")
        # The rows spread over the workers and joined are the log answered
        # whole, here too.
        with open(season, "rb") as f:
            self.assertEqual(self.download(), program(["-"], f.read())[1])
        loaded = [f for f in os.listdir(PAGE) if f != "sprintova.mjs"]
        weight = sum(os.path.getsize(os.path.join(PAGE, f)) for f in loaded)
        measured["the page (bytes)"] = weight
        self.assertLessEqual(weight, MOST_PAGE_BYTES)


def tearDownModule():
    with open(MEASUREMENTS, "w") as f:
        for name, value in measured.items():
            f.write("%s: %s\n" % (name, value))
    sys.stderr.write("".join("%s: %s\n" % kv for kv in measured.items()))


if __name__ == "__main__":
    unittest.main()
