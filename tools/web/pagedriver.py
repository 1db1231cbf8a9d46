"""The page driver the web tools share (tools/web-smoke, tools/web-measure, tools/web-blind-play,
tools/serve-web): a server for build/web (gzip when asked, the right MIME types, a count of what
it sent), Debian's chromium started headless with SwiftShader and driven over the DevTools
protocol on a pipe, a page in a 540x960 touch viewport at device pixel ratio 2, bounded waits,
and the game's own hooks (its state, its board, the saved game in IndexedDB).
"""
import base64
import gzip
import http.server
import json
import os
import shutil
import signal
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

WIDTH, HEIGHT, PIXEL_RATIO = 540, 960, 2

HOME_NEW_GAME = "Canvas/Panels/Home/StartButtons/NewGame"
HOME_CONTINUE = "Canvas/Panels/Home/StartButtons/Continue"
FIRST_PACKAGE = "Canvas/Panels/Packages/List/Package"
HOME_GHOST = "Canvas/Panels/Home/Ghost"
HOME_TITLE = "Canvas/Panels/Home/Title"


class StepFailed(Exception):
    pass


class PageFault(StepFailed):
    """The page reported an error: never retried past."""


class CommandFailed(StepFailed):
    """Chromium answered a command with an error."""

    def __init__(self, method, message):
        super().__init__("%s failed: %s" % (method, message))
        self.message = message


# What Runtime.evaluate answers while the page is between two documents (a reload).
BETWEEN_DOCUMENTS = ("Inspected target navigated or closed", "Execution context was destroyed",
                     "Cannot find context with specified id")


# --- the server -------------------------------------------------------------------------------

MIME = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".mjs": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".ttf": "font/ttf",
    ".otf": "font/otf",
    ".woff2": "font/woff2",
    ".css": "text/css",
    ".txt": "text/plain; charset=utf-8",
}
# Already compressed: sent as they are.
NO_GZIP = {".png", ".jpg", ".jpeg", ".webp", ".woff2", ".ico"}


class Server:
    """A static server for one folder, on 127.0.0.1 and a free port, in a thread of its own.

    Counts the body bytes it sends so that the fetches of a service worker, which
    the page's own network events do not show, are in the download's figure too."""

    def __init__(self, folder, isolated=False, host="127.0.0.1", port=0):
        self.folder = os.path.abspath(folder)
        # Cross-origin isolation gives the page's clocks 5 us steps instead of 100 us.
        self.isolated = isolated
        # While set, every request is dropped unanswered, as with no network.
        self.offline = False
        self.sent = 0
        self.log = []  # (path, status, bytes)
        self.busy = 0  # requests being answered
        self.last = time.monotonic()  # when the last answer ended
        self._lock = threading.Lock()
        self._gz = {}  # path -> (mtime, size, gzipped bytes)
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def do_GET(self):
                server._answer(self, body=True)

            def do_HEAD(self):
                server._answer(self, body=False)

            def log_message(self, *args):
                pass

        class Threaded(socketserver.ThreadingMixIn, http.server.HTTPServer):
            daemon_threads = True
            allow_reuse_address = True

            def handle_error(self, request, client_address):
                # A reload drops the page's requests under way: not the server's trouble.
                if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
                    super().handle_error(request, client_address)

        self._httpd = Threaded((host, port), Handler)
        self.port = self._httpd.server_address[1]
        self._thread = threading.Thread(target=self._httpd.serve_forever, daemon=True)
        self._thread.start()

    def url(self, path=""):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self._httpd.shutdown()
        self._httpd.server_close()

    def reset_count(self):
        with self._lock:
            self.sent = 0
            self.log = []

    def _file(self, url_path):
        path = urllib.parse.unquote(urllib.parse.urlsplit(url_path).path)
        if path.endswith("/"):
            path += "index.html"
        full = os.path.realpath(os.path.join(self.folder, path.lstrip("/")))
        if full != self.folder and not full.startswith(self.folder + os.sep):
            return None
        return full if os.path.isfile(full) else None

    def _gzipped(self, full, st):
        with self._lock:
            cached = self._gz.get(full)
            if cached and cached[0] == st.st_mtime_ns and cached[1] == st.st_size:
                return cached[2]
        with open(full, "rb") as f:
            data = gzip.compress(f.read(), compresslevel=6, mtime=0)
        with self._lock:
            self._gz[full] = (st.st_mtime_ns, st.st_size, data)
        return data

    def _answer(self, req, body):
        with self._lock:
            self.busy += 1
        try:
            self._serve(req, body)
        finally:
            with self._lock:
                self.busy -= 1
                self.last = time.monotonic()

    def quiet_for(self):
        """Seconds since the last answer ended, 0 while one is being sent."""
        with self._lock:
            return 0.0 if self.busy else time.monotonic() - self.last

    def _serve(self, req, body):
        if self.offline:
            req.close_connection = True
            self._count(req.path, 0, 0)
            return
        full = self._file(req.path)
        if full is None:
            message = b"not found\n"
            req.send_response(404)
            req.send_header("Content-Type", "text/plain")
            req.send_header("Content-Length", str(len(message)))
            req.end_headers()
            if body:
                req.wfile.write(message)
            self._count(req.path, 404, len(message))
            return
        st = os.stat(full)
        last_modified = self._httpd_date(st.st_mtime)
        ext = os.path.splitext(full)[1].lower()
        headers = {
            "Content-Type": MIME.get(ext, "application/octet-stream"),
            "Last-Modified": last_modified,
            # Kept, but asked again each time: a warm load costs one 304 per file.
            "Cache-Control": "no-cache",
            "Vary": "Accept-Encoding",
        }
        if self.isolated:
            headers["Cross-Origin-Opener-Policy"] = "same-origin"
            headers["Cross-Origin-Embedder-Policy"] = "require-corp"
        if req.headers.get("If-Modified-Since") == last_modified:
            req.send_response(304)
            for k, v in headers.items():
                req.send_header(k, v)
            req.send_header("Content-Length", "0")
            req.end_headers()
            self._count(req.path, 304, 0)
            return
        accepts = req.headers.get("Accept-Encoding", "")
        if ext not in NO_GZIP and "gzip" in accepts:
            data = self._gzipped(full, st)
            headers["Content-Encoding"] = "gzip"
        else:
            with open(full, "rb") as f:
                data = f.read()
        req.send_response(200)
        for k, v in headers.items():
            req.send_header(k, v)
        req.send_header("Content-Length", str(len(data)))
        req.end_headers()
        if body:
            req.wfile.write(data)
        self._count(req.path, 200, len(data) if body else 0)

    @staticmethod
    def _httpd_date(t):
        return time.strftime("%a, %d %b %Y %H:%M:%S GMT", time.gmtime(int(t)))

    def _count(self, path, status, size):
        with self._lock:
            self.sent += size
            self.log.append((path, status, size))


# --- the browser ------------------------------------------------------------------------------


def find_chromium(given):
    for c in (given, os.environ.get("CHROMIUM"), shutil.which("chromium"),
              shutil.which("chromium-browser")):
        if c and os.path.exists(c):
            return c
    raise StepFailed("no chromium: install Debian's chromium (tools/install-web-deps) or give "
                     "--chromium PATH or $CHROMIUM")


class Browser:
    """Headless Chromium driven over --remote-debugging-pipe: it reads JSON commands ending in
    NUL on fd 3 and writes replies and events the same way on fd 4."""

    def __init__(self, executable):
        self.profile = tempfile.mkdtemp(prefix="web-smoke-profile-")
        args = [
            executable,
            "--headless",
            "--use-angle=swiftshader",
            # Without it this Chromium warns on every WebGL context that the fallback is going.
            "--enable-unsafe-swiftshader",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--disable-quic",
            "--disable-extensions",
            "--mute-audio",
            # The policy a phone's browser applies: sound starts only after the page has had a
            # gesture (a tap's touchend, a click, a key). This Chromium does not enforce
            # "user-gesture-required".
            "--autoplay-policy=document-user-activation-required",
            "--window-size=%d,%d" % (WIDTH, HEIGHT),
            "--user-data-dir=" + self.profile,
            "--remote-debugging-pipe",
            "about:blank",
        ]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def wire_pipes():
            # Moved above 10 first so neither lands on 3 or 4 before its own dup2.
            a = os_dup_above(to_browser_r)
            b = os_dup_above(from_browser_w)
            os.dup2(a, 3)
            os.dup2(b, 4)

        self.log_path = os.path.join(self.profile, "chromium.log")
        self._log = open(self.log_path, "wb")
        self.proc = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=self._log,
                                     stderr=self._log, preexec_fn=wire_pipes, close_fds=False,
                                     start_new_session=True)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._next_id = 0
        self._send_lock = threading.Lock()
        self._cond = threading.Condition()
        self._replies = {}
        self._listeners = []
        self.closed = False
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = bytearray()
        while True:
            try:
                chunk = os.read(self._from_browser, 1 << 20)
            except OSError:
                chunk = b""
            if not chunk:
                break
            start = len(pending)
            pending += chunk
            cut = pending.find(b"\0", start)
            while cut >= 0:
                message = json.loads(pending[:cut].decode("utf-8", "replace"))
                del pending[:cut + 1]
                self._dispatch(message)
                cut = pending.find(b"\0")
        with self._cond:
            self.closed = True
            self._cond.notify_all()

    def _dispatch(self, message):
        if "id" in message:
            with self._cond:
                self._replies[message["id"]] = message
                self._cond.notify_all()
            return
        for listener in list(self._listeners):
            listener(message)

    def listen(self, listener):
        self._listeners.append(listener)

    def unlisten(self, listener):
        if listener in self._listeners:
            self._listeners.remove(listener)

    def call(self, method, params=None, session=None, timeout=30.0):
        with self._send_lock:
            self._next_id += 1
            ident = self._next_id
            message = {"id": ident, "method": method, "params": params or {}}
            if session:
                message["sessionId"] = session
            data = json.dumps(message).encode() + b"\0"
            try:
                self._write_all(data)
            except OSError as e:
                raise StepFailed("chromium is gone (%s); its log: %s" % (e, self.log_path))
        end = time.monotonic() + timeout
        with self._cond:
            while ident not in self._replies:
                left = end - time.monotonic()
                if self.closed:
                    raise StepFailed("chromium closed its pipe during %s; its log: %s" %
                                     (method, self.log_path))
                if left <= 0:
                    raise StepFailed("chromium did not answer %s within %.0f s" %
                                     (method, timeout))
                self._cond.wait(min(left, 0.5))
            reply = self._replies.pop(ident)
        if "error" in reply:
            raise CommandFailed(method, reply["error"].get("message", ""))
        return reply.get("result", {})

    def _write_all(self, data):
        view = memoryview(data)
        while view:
            n = os.write(self._to_browser, view)
            view = view[n:]

    def close(self):
        """Ends chromium and every process it started (its own process group)."""
        try:
            if self.proc.poll() is None:
                try:
                    self.call("Browser.close", timeout=5)
                except StepFailed:
                    pass
                try:
                    self.proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    pass
        finally:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except (ProcessLookupError, PermissionError):
                pass
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                pass
            for fd in (self._to_browser, self._from_browser):
                try:
                    os.close(fd)
                except OSError:
                    pass
            self._log.close()
            shutil.rmtree(self.profile, ignore_errors=True)


def os_dup_above(fd, lowest=10):
    import fcntl
    return fcntl.fcntl(fd, fcntl.F_DUPFD, lowest)


class Page:
    """One tab, attached with a flat session: its console, errors and network seen as events."""

    def __init__(self, browser, context=None, width=WIDTH, height=HEIGHT, ratio=PIXEL_RATIO,
                 insets=None):
        self.browser = browser
        params = {"url": "about:blank"}
        if context:
            params["browserContextId"] = context
        self.target = browser.call("Target.createTarget", params)["targetId"]
        self.session = browser.call("Target.attachToTarget",
                                    {"targetId": self.target, "flatten": True})["sessionId"]
        self._lock = threading.Lock()
        self.console = []  # (epoch ms, text)
        self.errors = []
        self.requests = {}  # requestId -> {"url", "status", "encoded", "cached"}
        # While the page is offline a failed load is what is expected, not a fault: counted.
        self.offline = False
        self.failed_offline = []
        browser.listen(self._on_event)
        for domain in ("Page", "Runtime", "Log", "Network"):
            self.call(domain + ".enable")
        self.call("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": True,
            "screenOrientation": {"type": "portraitPrimary" if height >= width else
                                  "landscapePrimary", "angle": 0 if height >= width else 90}})
        if insets:
            # env(safe-area-inset-*): a notch at the top, a home indicator at the bottom.
            self.call("Emulation.setSafeAreaInsetsOverride", {"insets": dict(insets)})
        self.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def call(self, method, params=None, timeout=30.0):
        return self.browser.call(method, params, session=self.session, timeout=timeout)

    def close(self):
        self.browser.unlisten(self._on_event)
        try:
            self.browser.call("Target.closeTarget", {"targetId": self.target}, timeout=10)
        except StepFailed:
            pass

    def _on_event(self, message):
        if message.get("sessionId") != self.session:
            return
        method, p = message.get("method"), message.get("params", {})
        with self._lock:
            if method == "Runtime.consoleAPICalled":
                text = " ".join(_arg_text(a) for a in p.get("args", []))
                self.console.append((p.get("timestamp", time.time() * 1000), text))
                if p.get("type") in ("error", "assert"):
                    self.errors.append("console error: " + text)
            elif method == "Runtime.exceptionThrown":
                d = p.get("exceptionDetails", {})
                text = d.get("exception", {}).get("description") or d.get("text", "?")
                self.console.append((time.time() * 1000, "uncaught: " + text))
                self.errors.append("uncaught exception: " + text)
            elif method == "Log.entryAdded":
                e = p.get("entry", {})
                self.console.append((p.get("timestamp", time.time() * 1000),
                                     "[log %s] %s" % (e.get("level"), e.get("text"))))
                if e.get("level") == "error" and self.offline and e.get("source") == "network":
                    self.failed_offline.append(e.get("url"))
                elif e.get("level") == "error":
                    self.errors.append("log error (%s): %s %s" %
                                       (e.get("source"), e.get("text"), e.get("url", "")))
            elif method == "Network.requestWillBeSent":
                self.requests[p["requestId"]] = {"url": p["request"]["url"], "status": None,
                                                 "encoded": None, "cached": False,
                                                 "done": False}
            elif method == "Network.responseReceived":
                r = self.requests.setdefault(p["requestId"], {"url": p["response"]["url"]})
                r["status"] = p["response"].get("status")
                r["cached"] = bool(p["response"].get("fromDiskCache") or
                                   p["response"].get("fromServiceWorker"))
                if r["status"] and r["status"] >= 400:
                    self.errors.append("request failed: %s %s" % (r["status"], r["url"]))
            elif method == "Network.loadingFinished":
                r = self.requests.setdefault(p["requestId"], {"url": "?"})
                r["encoded"] = p.get("encodedDataLength", 0)
                r["done"] = True
            elif method == "Network.loadingFailed":
                r = self.requests.setdefault(p["requestId"], {"url": "?"})
                r["done"] = True
                # Requests cut off by our own reload are not the page's fault.
                if self.offline and not p.get("canceled"):
                    self.failed_offline.append(r.get("url"))
                elif not p.get("canceled"):
                    self.errors.append("request failed: %s %s" %
                                       (p.get("errorText"), r.get("url")))

    def set_offline(self, server, offline):
        """No network for the page (navigator.onLine, the online and offline events) and none
        for its service worker either (the server drops every request)."""
        with self._lock:
            self.offline = offline
        server.offline = offline
        self.call("Network.emulateNetworkConditions", {
            "offline": offline, "latency": 0, "downloadThroughput": -1,
            "uploadThroughput": -1})

    def take_errors(self):
        with self._lock:
            errors, self.errors = self.errors, []
        return errors

    def last_console(self, n=15):
        with self._lock:
            return [text for _, text in self.console[-n:]]

    def console_line(self, prefix):
        with self._lock:
            for stamp, text in self.console:
                if text.startswith(prefix):
                    return stamp, text
        return None

    def console_lines(self, prefix):
        with self._lock:
            return [text for _, text in self.console if text.startswith(prefix)]

    def in_flight(self):
        with self._lock:
            return sum(1 for r in self.requests.values() if not r.get("done"))

    def reset_log(self):
        with self._lock:
            self.console = []
            self.requests = {}

    def evaluate(self, expression, timeout=15.0):
        """The expression's value; None while the page is between two documents."""
        try:
            result = self.call("Runtime.evaluate", {"expression": expression,
                                                    "returnByValue": True,
                                                    "awaitPromise": True}, timeout=timeout)
        except CommandFailed as e:
            if any(m in e.message for m in BETWEEN_DOCUMENTS):
                return None
            raise
        if "exceptionDetails" in result:
            d = result["exceptionDetails"]
            raise StepFailed("the page threw on %s: %s" % (
                expression, d.get("exception", {}).get("description") or d.get("text")))
        return result.get("result", {}).get("value")

    def hook(self, name, *args):
        """window.ghostPairs.NAME(ARGS), or None while the game has not set it up (or has no
        such hook)."""
        # Not before the game says it is ready: a call into a runtime still starting aborts it.
        return self.evaluate(
            "(g => g && g.ready !== false && typeof g.%s === 'function' ? g.%s(%s) : null)"
            "(window.ghostPairs)" % (name, name, ", ".join(json.dumps(a) for a in args)))

    def has_hook(self, name):
        return self.evaluate("!!(window.ghostPairs && typeof window.ghostPairs.%s === "
                             "'function')" % name)

    def tap(self, x, y):
        point = {"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}
        self.call("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
        self.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", {"format": "png"}, timeout=60)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))


def _arg_text(arg):
    if "value" in arg:
        return str(arg["value"])
    return arg.get("description") or arg.get("unserializableValue") or arg.get("type", "")


# --- the steps --------------------------------------------------------------------------------


class Run:
    """The run's clock and its pages' health: every wait polls a condition, stops at the first
    error the page reports, and ends at its own bound or the run's, whichever comes first."""

    def __init__(self, timeout):
        self.deadline = time.monotonic() + timeout
        self.page = None
        self.step = "start"

    def check(self):
        if self.page:
            errors = self.page.take_errors()
            if errors:
                raise PageFault("; ".join(errors[:5]))

    def until(self, what, condition, timeout=30.0, every=0.1):
        end = min(self.deadline, time.monotonic() + timeout)
        while True:
            self.check()
            value = condition()
            if value:
                return value
            if time.monotonic() >= end:
                if end == self.deadline:
                    raise StepFailed("%s not seen before the run's overall bound" % what)
                raise StepFailed("%s not seen within %.0f s" % (what, timeout))
            time.sleep(every)


# Every file of the page's IndexedDB file systems (Emscripten's IDBFS keeps one database per
# mount, files in its "FILE_DATA" store as {timestamp, mode, contents}) whose text names the
# saved game's key: what a closed browser would find again.
STORED_SAVES_JS = r"""(async () => {
  const request = (r) => new Promise((ok, bad) => {
    r.onsuccess = () => ok(r.result); r.onerror = () => bad(r.error); });
  const found = [];
  for (const info of await indexedDB.databases()) {
    const db = await request(indexedDB.open(info.name));
    try {
      if (!db.objectStoreNames.contains("FILE_DATA")) continue;
      const store = db.transaction("FILE_DATA").objectStore("FILE_DATA");
      const [keys, values] = await Promise.all([request(store.getAllKeys()),
                                                request(store.getAll())]);
      keys.forEach((key, i) => {
        const contents = values[i] && values[i].contents;
        if (!contents) return;
        const text = new TextDecoder().decode(contents);
        if (text.includes("KavendorPelquinSave")) found.push({file: info.name + ":" + key, text});
      });
    } finally {
      db.close();
    }
  }
  return found;
})()"""


def stored_save_points(page):
    """(file, the saved game's CurrentPoints) of the save found in IndexedDB, or None."""
    found = stored_save(page)
    return (found[0], found[1].get("CurrentPoints")) if found else None


def stored_save(page):
    """(file, the saved game as a dict) of the save found in IndexedDB, or None."""

    def find(value):
        if isinstance(value, dict):
            for k, v in value.items():
                if k == "KavendorPelquinSave" and isinstance(v, str):
                    return v
                inner = find(v)
                if inner is not None:
                    return inner
        return None

    for entry in page.evaluate(STORED_SAVES_JS) or []:
        try:
            text = find(json.loads(entry["text"]))
            if text:
                return entry["file"], json.loads(text)
        except ValueError:
            continue
    return None


def card_rect_centre(rect):
    return rect["x"] + rect["width"] / 2.0, rect["y"] + rect["height"] / 2.0


class Game:
    """The game as the smoke test sees it through window.ghostPairs."""

    def __init__(self, run, page):
        self.run, self.page = run, page

    def state(self):
        return self.page.hook("state")

    def rect(self, path):
        r = self.page.hook("rect", path)
        if r and r.get("width", 0) > 0 and r.get("height", 0) > 0:
            return r
        return None

    def board(self):
        return self.page.hook("board") or []

    def saved(self):
        return self.page.hook("saved") or {}

    def language(self):
        return self.page.hook("language") or {}

    def settled_rect(self, path, timeout=30.0):
        """The object's rect once it has stopped moving (a panel's show animation scales it)."""
        last = [None]

        def steady():
            r = self.rect(path)
            same = r is not None and r == last[0]
            last[0] = r
            return r if same else None

        return self.run.until("%s on screen and still" % path, steady, timeout, every=0.25)

    def tap_until_state(self, path, state, timeout=30.0):
        """Taps the object until the game reaches `state`; a tap that lands while a panel is
        still arriving may be ignored, so it is tried again, a few seconds apart."""
        end = time.monotonic() + timeout
        while True:
            x, y = card_rect_centre(self.settled_rect(path, timeout))
            self.page.tap(x, y)
            try:
                return self.run.until("state %s after tapping %s" % (state, path),
                                      lambda: self.state() == state, min(4.0, timeout))
            except PageFault:
                raise
            except StepFailed:
                if time.monotonic() >= end or time.monotonic() >= self.run.deadline:
                    raise StepFailed("state %s not reached by tapping %s within %.0f s "
                                     "(state is %s)" % (state, path, timeout, self.state()))

    def points(self):
        """The score of the game in play, from the game's score hook when it has one, else from
        the saved game."""
        if self.page.has_hook("score"):
            return self.page.hook("score")
        return self.saved().get("points")

    def card(self, path):
        for c in self.board():
            if c.get("path") == path:
                return c
        return None

    def board_at_rest(self):
        """True when the board read three times in a row, 0.1 s apart, is the same: no card is
        turning, arriving or shrinking."""
        reads = [json.dumps(self.board(), sort_keys=True)]
        for _ in range(2):
            time.sleep(0.1)
            reads.append(json.dumps(self.board(), sort_keys=True))
        return reads[0] == reads[1] == reads[2]

    def ready_for_tap(self, path):
        """The game's own word on the card when its board() says "ready", else the board at
        rest."""
        card = self.card(path)
        if card is not None and "ready" in card:
            return card["ready"] or card["state"] != "down"
        return self.board_at_rest()

    def tap_card(self, card, attempts=3):
        """Taps a face-down card until it shows its face. The game takes no turn while a card
        is still turning, so each tap waits for the board to be at rest, and a tap that landed
        in a moment the game let pass is tried again."""
        path = card["path"]
        for _ in range(attempts):
            self.run.until("%s ready for a tap" % path, lambda: self.ready_for_tap(path), 10)
            now = self.card(path)
            if now is None or now["state"] != "down":
                return
            self.page.tap(*card_rect_centre(now["rect"]))
            try:
                self.run.until("%s face up after its tap" % path, lambda: (
                    self.card(path) or {}).get("state") in ("up", "cleared", None), 3)
                return
            except PageFault:
                raise
            except StepFailed:
                continue
        raise StepFailed("%s still face down after %d taps" % (path, attempts))

    def play_first_board(self, shot=None):
        """Clears the dealt board pair by pair (Easy: two cards a match) until it scores."""
        def playing():
            # Empty places read as cleared.
            return [c for c in self.board() if c["state"] != "cleared"]

        # A new board is shown face up for a while before play: wait for that show to be over
        # (if the show was missed on a slow machine, the board at rest face down will do).
        try:
            self.run.until("the new board shown face up", lambda: any(
                c["state"] == "up" for c in playing()), 8)
        except PageFault:
            raise
        except StepFailed:
            pass

        def dealt():
            board = playing()
            ready = board and all(c["state"] == "down" for c in board) and self.board_at_rest()
            return board if ready else None

        cards = self.run.until("the board face down and at rest", dealt, 30)
        by_face = {}
        for c in cards:
            by_face.setdefault(c["face"], []).append(c)
        pairs = [g for g in by_face.values() if len(g) == 2]
        if len(pairs) * 2 != len(cards):
            raise StepFailed("the board is not made of pairs: %s" %
                             sorted((f, len(g)) for f, g in by_face.items()))
        turned = []
        for number, (first, second) in enumerate(pairs):
            last = number == len(pairs) - 1
            points_before = self.points()
            for c in (first, second):
                self.tap_card(c)
                if shot and not turned:
                    self.page.screenshot(shot)
                turned.append(c["path"])
            if last:
                # The board's last pair ends the round: it scores, and the next board is dealt
                # on the same places, so its cards cannot be told from the new ones by path.
                self.run.until("the board cleared and scored", lambda: (lambda p: p if p and
                               p > (points_before or 0) else None)(self.points()), 15)
            else:
                self.run.until("the pair %s cleared" % first["face"],
                               lambda f=first, s=second: all(
                                   (self.card(p["path"]) or {"state": "cleared"})["state"] ==
                                   "cleared" for p in (f, s)), 10)
            print("         pair %s cleared (%s, %s)" % (first["face"], first["path"],
                                                         second["path"]))
        return len(cards)


AUDIO_STATE_JS = ("(m => m && m.SDL2 && m.SDL2.audioContext ? m.SDL2.audioContext.state : null)"
                  "(window.Module)")


def touch_starts_sound(run, page, game):
    """Under the phone's autoplay policy the sound waits for a gesture: still suspended on the
    home screen, running after one finger tap on a spot that is no button (the title)."""
    state = run.until("the game's audio context", lambda: page.evaluate(AUDIO_STATE_JS), 10)
    if state != "suspended":
        raise StepFailed("the audio context is %s before any gesture: the autoplay policy is not "
                         "in force, so a tap proves nothing" % state)
    x, y = card_rect_centre(game.settled_rect(HOME_TITLE))
    page.tap(x, y)
    run.until("the audio context running after one tap", lambda: page.evaluate(
        AUDIO_STATE_JS) == "running", 5)
    refused = [t for t in page.last_console(200) if "AudioContext was not allowed" in t]
    print("         audio context running after one tap (%d autoplay warning%s)" % (
        len(refused), "" if len(refused) == 1 else "s"))


def stepper(run, steps):
    """step(name, action): runs the action as one step of the run, one line when it passed;
    a failure names the step and shows the page's last console lines."""

    def step(name, action):
        run.step = name
        began = time.monotonic()
        try:
            value = action()
            run.check()
        except StepFailed as e:
            lines = run.page.last_console() if run.page else []
            raise StepFailed("%s: %s%s" % (name, e, "".join(
                "\n           | " + l for l in lines) if lines else ""))
        print("  ok   %-44s %5.1f s" % (name, time.monotonic() - began), flush=True)
        steps.append(name)
        return value

    return step


def home_intro_over(game):
    """The intro flies the ghost from the middle up above the title; it floats after."""
    ghost, title = game.rect(HOME_GHOST), game.rect(HOME_TITLE)
    return bool(ghost and title and ghost["y"] + ghost["height"] <= title["y"] + 2)


def load_once(args, server, browser, query, context=None, page=None, timeout=90.0,
              state="Home"):
    """Loads the page (in `context`, a fresh profile when given) to its first screen, `state`;
    returns the page, navigation -> startup line in ms, the line and the run."""
    run = Run(timeout)
    if page is None:
        page = Page(browser, context)
    run.page = page
    page.reset_log()
    page.call("Page.navigate", {"url": server.url(args.page + "?" + query)})
    stamp, line = run.until("the startup line", lambda: page.console_line("startup "), timeout)
    origin = page.evaluate("performance.timeOrigin")
    run.until("the first screen (state %s)" % state, lambda: page.hook("state") == state, 30)
    return page, stamp - origin, line, run


def settle_network(run, page, server, quiet=1.5, timeout=30):
    """Waits until no request of the page, nor any answer of the server (the service worker's
    fetches included), has been under way for `quiet` seconds."""
    since = [None]

    def quiet_enough():
        if page.in_flight() or server.quiet_for() < quiet:
            since[0] = None
            return False
        since[0] = since[0] or time.monotonic()
        return time.monotonic() - since[0] >= quiet

    run.until("the network at rest", quiet_enough, timeout, every=0.1)


def run_tool(name, chromium, body):
    """Starts the browser, runs body(browser) and closes everything again. A failed step prints one
    FAIL line; the last line says whether the tool passed and how long it took. Returns the exit
    status: 0 when body returned true."""
    began = time.monotonic()
    browser = None
    ok = False
    try:
        start = time.monotonic()
        browser = Browser(find_chromium(chromium))
        version = browser.call("Browser.getVersion", timeout=60)["product"]
        print("  ok   %-44s %5.1f s" % ("start " + version, time.monotonic() - start))
        ok = body(browser)
    except StepFailed as e:
        print("  FAIL %s" % e, flush=True)
    except KeyboardInterrupt:
        print("  FAIL interrupted", flush=True)
    finally:
        if browser:
            browser.close()
    print("%s: %s in %.1f s" % (name, "passed" if ok else "FAILED", time.monotonic() - began))
    return 0 if ok else 1


def serve_build(args):
    """The server of the built page args.page in args.web; a step failure when it is not built."""
    if not os.path.isfile(os.path.join(args.web, args.page)):
        raise StepFailed("no %s in %s: run make web first" % (args.page, args.web))
    return Server(args.web)


def add_common_arguments(parser):
    """--web, --page and --chromium, which every tool that plays the page takes."""
    parser.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--page", default="index.html")
    parser.add_argument("--chromium")
