#!/usr/bin/env python3
"""Opens the browser build's page in headless Chromium and checks it as a
player would meet it, with the standard library only (Chromium's DevTools
protocol over its websocket, through the small client below).

  browser_check.py SITE_DIR WORK_DIR QUERY [--put LOCAL=PATH]... [--get PATH=LOCAL]...

Serves SITE_DIR on 127.0.0.1 (python3 -m http.server: no special headers),
opens index.html?QUERY, waits for the cover to offer play, clicks it, waits
for the game to end (QUERY names its last frame), reloads the page to see
that a file put into the user folder (/user) before the start is still
there, and writes into WORK_DIR:
  browser-shot.png  the game's own screenshot (--screenshot N:/shot.png in
                    QUERY), read out of the page's files
  page.png          what the page shows while the game plays, and
  page-end.png      after it ends (Chromium's screenshots)
  console.txt       everything the page printed
--put copies a local file into the page's files before the click (a replay
script for the game); --get copies one of the page's files out after the end
(the frame times or the state trace the game wrote).
Prints the page title. Exit status 1 on an uncaught error, a console error,
a failed request or a time-out.
"""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request


class WebSocket:
    """Just enough of RFC 6455 for the DevTools protocol: text frames, the
    client's masked, the server's of any length, pings answered."""

    def __init__(self, url):
        assert url.startswith("ws://")
        host_port, _, path = url[5:].partition("/")
        host, _, port = host_port.partition(":")
        self.sock = socket.create_connection((host, int(port)), timeout=30)
        key = base64.b64encode(os.urandom(16)).decode()
        request = (f"GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\n"
                   f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                   "Sec-WebSocket-Version: 13\r\n\r\n")
        self.sock.sendall(request.encode())
        response = b""
        while b"\r\n\r\n" not in response:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ConnectionError("the websocket handshake was cut off")
            response += chunk
        head, _, self.buffer = response.partition(b"\r\n\r\n")
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise ConnectionError(f"no websocket: {head[:200]!r}")

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise ConnectionError("the websocket closed")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def send(self, text):
        payload = text.encode()
        header = bytearray([0x81])
        n = len(payload)
        if n < 126:
            header.append(0x80 | n)
        elif n < 1 << 16:
            header.append(0x80 | 126)
            header += struct.pack(">H", n)
        else:
            header.append(0x80 | 127)
            header += struct.pack(">Q", n)
        mask = os.urandom(4)
        header += mask
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(bytes(header) + masked)

    def _send_control(self, opcode, payload):
        mask = os.urandom(4)
        frame = bytes([0x80 | opcode, 0x80 | len(payload)]) + mask
        self.sock.sendall(frame + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def receive(self):
        message = b""
        while True:
            first, second = self._read(2)
            opcode, n = first & 0x0F, second & 0x7F
            if n == 126:
                n = struct.unpack(">H", self._read(2))[0]
            elif n == 127:
                n = struct.unpack(">Q", self._read(8))[0]
            mask = self._read(4) if second & 0x80 else None
            payload = self._read(n)
            if mask:
                payload = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
            if opcode == 0x9:
                self._send_control(0xA, payload)
                continue
            if opcode == 0x8:
                raise ConnectionError("the browser closed the websocket")
            if opcode in (0x0, 0x1, 0x2):
                message += payload
                if first & 0x80:
                    return message.decode()


class DevTools:
    def __init__(self, url):
        self.ws = WebSocket(url)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.receive())
            if message.get("id") == my_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(what, test, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = test()
        if value:
            return value
        time.sleep(0.25)
    raise TimeoutError(f"{what}: not within {seconds} s")


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    raise FileNotFoundError("no chromium (scripts/install-deps.sh web)")


def read_page_file(tools, path):
    """The bytes of a file in the page's file system."""
    data = tools.evaluate(
        f"(() => {{ const b = Module.FS.readFile({json.dumps(path)}); let s = '';"
        " for (let i = 0; i < b.length; i += 8192)"
        "   s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));"
        " return btoa(s); })()")
    return base64.b64decode(data)


def main(site, work, query, puts=(), gets=()):
    os.makedirs(work, exist_ok=True)
    port = free_port()
    server = subprocess.Popen(
        [sys.executable, "-m", "http.server", "--bind", "127.0.0.1", str(port), "-d", site],
        stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "server.log"), "w"))
    profile = tempfile.mkdtemp(prefix="pelune-chromium-")
    browser = subprocess.Popen(
        [find_chromium(), "--headless=new", "--no-sandbox", "--no-first-run",
         "--no-default-browser-check", "--disable-gpu", "--mute-audio",
         f"--user-data-dir={profile}", "--remote-debugging-port=0", "--window-size=800,600",
         "about:blank"],
        stdout=subprocess.DEVNULL, stderr=open(os.path.join(work, "chromium.log"), "w"))
    problems = []
    try:
        port_file = os.path.join(profile, "DevToolsActivePort")
        wait_for("Chromium's DevTools port", lambda: os.path.exists(port_file) and
                 os.path.getsize(port_file) > 0, 60)
        devtools_port = open(port_file).read().split()[0]
        wait_for("the web server", lambda: subprocess.call(
            [sys.executable, "-c", f"import urllib.request as u; u.urlopen('http://127.0.0.1:{port}/')"],
            stderr=subprocess.DEVNULL) == 0, 30)
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{devtools_port}/json/list"))
        page = next(t for t in targets if t["type"] == "page")
        tools = DevTools(page["webSocketDebuggerUrl"])
        for domain in ("Runtime", "Log", "Page", "Network"):
            tools.call(f"{domain}.enable")
        url = f"http://127.0.0.1:{port}/index.html?{query}"
        print(f"opening {url}")
        start = time.monotonic()
        tools.call("Page.navigate", url=url)
        wait_for("the cover offering play", lambda: tools.evaluate(
            "typeof ready !== 'undefined' && ready"), 180)
        print(f"  ready to play after {time.monotonic() - start:.1f} s")
        cover_text = tools.evaluate("document.getElementById('cover').innerText")
        # A file in the user folder, to be found again after a reload.
        tools.evaluate("Module.FS.writeFile('/user/web-test.txt', 'kept'), true")
        for local, path in puts:
            with open(local, "rb") as f:
                text = base64.b64encode(f.read()).decode()
            tools.evaluate(f"Module.FS.writeFile({json.dumps(path)},"
                           f" Uint8Array.from(atob('{text}'), c => c.charCodeAt(0))), true")
        # A click in the middle of the cover, as a player's.
        for kind in ("mousePressed", "mouseReleased"):
            tools.call("Input.dispatchMouseEvent", type=kind, x=400, y=300, button="left",
                       clickCount=1)
        started = time.monotonic()
        # While the game plays: the cover gone, the canvas the game's size
        # shown scaled, and what the page looks like.
        wait_for("the game's first frames", lambda: tools.evaluate(
            "started && Module.FS.analyzePath('/content/Log.txt').exists"), 60)
        time.sleep(1.5)
        cover_hidden = tools.evaluate("document.getElementById('cover').hidden || ended")
        canvas = tools.evaluate(
            "(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();"
            " return [c.width, c.height, Math.round(r.width), Math.round(r.height),"
            " getComputedStyle(c).imageRendering]; })()")
        shot = tools.call("Page.captureScreenshot", format="png")
        with open(os.path.join(work, "page.png"), "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        wait_for("the game's end", lambda: tools.evaluate("ended"), 600)
        print(f"  the game ended {time.monotonic() - started:.1f} s after the click")
        exit_status = tools.evaluate("exitStatus")
        if exit_status != 0:
            problems.append(f"the game's exit status: {exit_status}")
        if tools.evaluate("Module.FS.analyzePath('/shot.png').exists"):
            with open(os.path.join(work, "browser-shot.png"), "wb") as f:
                f.write(read_page_file(tools, "/shot.png"))
        for path, local in gets:
            if not tools.evaluate(f"Module.FS.analyzePath({json.dumps(path)}).exists"):
                problems.append(f"the game wrote no {path}")
                continue
            with open(local, "wb") as f:
                f.write(read_page_file(tools, path))
        shot = tools.call("Page.captureScreenshot", format="png")
        with open(os.path.join(work, "page-end.png"), "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        title = tools.evaluate("document.title")
        log = tools.evaluate("Module.FS.analyzePath('/content/Log.txt').exists ?"
                             " Module.FS.readFile('/content/Log.txt', {encoding: 'utf8'}) : ''")
        with open(os.path.join(work, "Log.txt"), "w", encoding="utf-8") as f:
            f.write(log)
        # The user folder lives on in the browser's storage: the page saved it
        # when the game ended, and reads it back before the next start.
        tools.call("Page.reload")
        wait_for("the cover after a reload", lambda: tools.evaluate(
            "typeof ready !== 'undefined' && ready"), 180)
        kept = tools.evaluate(
            "Module.FS.analyzePath('/user/web-test.txt').exists &&"
            " Module.FS.readFile('/user/web-test.txt', {encoding: 'utf8'})")
        print(f"user folder after a reload: {kept!r}")
        if kept != "kept":
            problems.append("the user folder did not survive a reload")
        print(f"page title: {title}")
        print(f"cover before the click: {cover_text!r}; hidden while playing: {cover_hidden}")
        print(f"canvas: {canvas[0]}x{canvas[1]} shown at {canvas[2]}x{canvas[3]}, "
              f"image-rendering {canvas[4]}")
        with open(os.path.join(work, "console.txt"), "w", encoding="utf-8") as f:
            for event in tools.events:
                method, params = event["method"], event["params"]
                if method == "Runtime.consoleAPICalled":
                    text = " ".join(str(a.get("value", a.get("description", "")))
                                    for a in params["args"])
                    f.write(f"console.{params['type']}: {text}\n")
                    if params["type"] in ("error", "assert"):
                        problems.append(f"console error: {text}")
                elif method == "Runtime.exceptionThrown":
                    details = params["exceptionDetails"]
                    text = details.get("exception", {}).get("description", details.get("text"))
                    f.write(f"uncaught: {text}\n")
                    problems.append(f"uncaught error: {text}")
                elif method == "Log.entryAdded":
                    entry = params["entry"]
                    f.write(f"log.{entry['level']}: {entry['text']} {entry.get('url', '')}\n")
                    if entry["level"] == "error":
                        problems.append(f"browser error: {entry['text']} {entry.get('url', '')}")
                elif method == "Network.loadingFailed":
                    problems.append(f"a request failed: {params.get('errorText')}")
        if not cover_hidden:
            problems.append("the cover is still shown after the click")
        if canvas[:2] != [640, 480]:
            problems.append(f"the canvas is {canvas[0]}x{canvas[1]}, not 640x480")
        if canvas[4] != "pixelated":
            problems.append(f"the canvas is drawn with image-rendering {canvas[4]}")
        print(f"title={title}")
    except (TimeoutError, RuntimeError, ConnectionError, StopIteration) as error:
        problems.append(str(error))
    finally:
        browser.terminate()
        server.terminate()
        try:
            browser.wait(timeout=10)
        except subprocess.TimeoutExpired:
            browser.kill()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)
    for problem in problems:
        print(f"FAIL: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    args, puts, gets = sys.argv[1:4], [], []
    rest = sys.argv[4:]
    if len(args) != 3 or len(rest) % 2 or any(
            flag not in ("--put", "--get") or "=" not in pair
            for flag, pair in zip(rest[::2], rest[1::2])):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    for flag, pair in zip(rest[::2], rest[1::2]):
        (puts if flag == "--put" else gets).append(tuple(pair.split("=", 1)))
    sys.exit(main(args[0], args[1], args[2], puts, gets))
