#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Real HTTP, HTTPS and FTP servers for the download tests, on 127.0.0.1 only.

  netpeers.py --root DIR

Serves DIR/files over HTTP, over HTTPS (two servers: one whose certificate names "localhost" and
127.0.0.1, one whose certificate names neither; both certificates are written to DIR/ca.pem) and over
FTP (anonymous, read-only, rooted at DIR/files; the user "quil" with the password "quil-peer-pw"; the
folder "secret" is refused). Once listening it prints one JSON line:
  {"http": port, "https": port, "https_noname": port, "ftp": port}
Logs, one file each in DIR (http.log, https.log, https_noname.log, ftp.log): every request line and header,
then an empty line; every FTP command (the password masked); "plain <first line>" for anything but TLS sent
to a TLS port. Ends when its standard input closes or after 120 s.

Scripted HTTP paths (the rest of the path after the prefix names the file and is otherwise ignored):
  /x/nolength/<file>      the served file DIR/files/dl/<file> without Content-Length (closes the connection)
  /x/status/<code>/...    that status with a small HTML body
  /x/page404/...          200 with a page beginning "<html><title>404 Not Found"
  /x/empty/...            200 with an empty body
  /x/short/...            Content-Length 1000, 500 bytes, then the connection closes
  /x/silence/...          200 with Content-Length 1000, then nothing
  /x/redirect/same/<p>    302 to /<p> on the same server
  /x/redirect/https/<p>   302 to https://127.0.0.1:<https port>/<p>
  /x/auth/<p>             401 unless Basic credentials of "quil" come, then the served file /<p>
"""
import base64
import logging
import http.server
import json
import os
import select
import socket
import socketserver
import ssl
import subprocess
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

USER = "quil"
PASSWORD = "quil-peer-pw"
LIFETIME = 120


class Log:
    def __init__(self, path):
        self.lock = threading.Lock()
        self.file = open(path, "a", encoding="utf-8", errors="replace")

    def write(self, text):
        with self.lock:
            self.file.write(text + "\n")
            self.file.flush()


def make_handler(root, log, https_port_box):
    class Handler(http.server.SimpleHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=root, **kwargs)

        def log_message(self, *args):
            pass

        def parse_request(self):
            ok = super().parse_request()
            if ok:
                lines = [self.requestline] + ["%s: %s" % (k, v) for k, v in self.headers.items()]
                log.write("\n".join(lines) + "\n")
            return ok

        def body(self, code, data, length=None, close=False):
            self.send_response(code)
            self.send_header("Content-Type", "text/html")
            if length is not None:
                self.send_header("Content-Length", str(length))
            if close:
                self.send_header("Connection", "close")
                self.close_connection = True
            self.end_headers()
            self.wfile.write(data)
            self.wfile.flush()

        def unauthorized(self, page):
            self.send_response(401)
            self.send_header("WWW-Authenticate", 'Basic realm="quil"')
            self.send_header("Content-Length", str(len(page)))
            self.end_headers()
            self.wfile.write(page)

        def do_GET(self):
            parts = self.path.split("?")[0].split("/")[1:]
            if not parts or parts[0] != "x" or len(parts) < 2:
                return super().do_GET()
            kind = parts[1]
            rest = "/".join(parts[2:])
            if kind == "nolength":
                with open(os.path.join(root, "dl", parts[-1]), "rb") as f:
                    data = f.read()
                return self.body(200, data, None, close=True)
            if kind == "status":
                code = int(parts[2])
                page = b"<html><body>status %d</body></html>" % code
                if code == 401:
                    return self.unauthorized(page)
                return self.body(code, page, len(page))
            if kind == "page404":
                page = b"<html><title>404 Not Found</title><body>gone</body></html>"
                return self.body(200, page, len(page))
            if kind == "empty":
                return self.body(200, b"", 0)
            if kind == "short":
                return self.body(200, b"s" * 500, 1000, close=True)
            if kind == "silence":
                self.send_response(200)
                self.send_header("Content-Length", "1000")
                self.end_headers()
                self.wfile.flush()
                time.sleep(8)
                self.close_connection = True
                return
            if kind == "redirect" and len(parts) >= 3:
                target = "/".join(parts[3:])
                if parts[2] == "https":
                    location = "https://127.0.0.1:%d/%s" % (https_port_box[0], target)
                else:
                    location = "/" + target
                self.send_response(302)
                self.send_header("Location", location)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if kind == "auth":
                expected = "Basic " + base64.b64encode(("%s:%s" % (USER, PASSWORD)).encode()).decode()
                if self.headers.get("Authorization") != expected:
                    return self.unauthorized(b"<html>login</html>")
                self.path = "/" + rest
                return super().do_GET()
            self.send_error(404)

    return Handler


class PlainServer(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        pass


class TlsServer(PlainServer):
    """Speaks TLS after checking that the client's first byte starts a TLS record."""

    def __init__(self, address, handler, context, log):
        self.context = context
        self.log = log
        super().__init__(address, handler)

    def finish_request(self, request, client_address):
        request.settimeout(10)
        try:
            first = request.recv(64, socket.MSG_PEEK)
        except OSError:
            return
        if not first or first[0] != 0x16:
            self.log.write("plain " + first.split(b"\r\n")[0].decode("latin-1") + "\n")
            return
        try:
            tls = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as error:
            self.log.write("tls-failed %s\n" % error.__class__.__name__)
            return
        tls.settimeout(None)
        self.RequestHandlerClass(tls, client_address, self)


def make_certificate(folder, name, with_names):
    key = os.path.join(folder, name + ".key")
    cert = os.path.join(folder, name + ".pem")
    command = ["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
               "-nodes", "-days", "2", "-keyout", key, "-out", cert]
    if with_names:
        command += ["-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"]
    else:
        command += ["-subj", "/CN=peer.invalid"]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return cert, key


def tls_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()


def make_ftp(root, log):
    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(root, perm="elr")
    authorizer.add_user(USER, PASSWORD, root, perm="elr")

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            log.write("PASS ******" if cmd == "PASS" else line)
            return super().pre_process_command(line, cmd, arg)

        def ftp_CWD(self, path):
            if os.path.basename(os.path.normpath(path)) == "secret":
                self.respond("550 Permission denied.")
                return
            return super().ftp_CWD(path)

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.1
    Handler.banner = "quil peer ready."
    quiet = logging.getLogger("pyftpdlib")
    quiet.addHandler(logging.NullHandler())
    quiet.setLevel(logging.CRITICAL)
    server = FTPServer(("127.0.0.1", 0), Handler)
    return server


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "--root":
        print("usage: netpeers.py --root DIR", file=sys.stderr)
        return 2
    base = sys.argv[2]
    root = os.path.join(base, "files")
    for folder in ("", "dl", "pub/files", "secret"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)

    good_cert, good_key = make_certificate(base, "peer", True)
    bad_cert, bad_key = make_certificate(base, "noname", False)
    with open(os.path.join(base, "ca.pem"), "w") as ca:
        for cert in (good_cert, bad_cert):
            with open(cert) as f:
                ca.write(f.read())

    https_port_box = [0]
    logs = {name: Log(os.path.join(base, name + ".log")) for name in ("http", "https", "https_noname", "ftp")}
    plain = PlainServer(("127.0.0.1", 0), make_handler(root, logs["http"], https_port_box))
    secure = TlsServer(("127.0.0.1", 0), make_handler(root, logs["https"], https_port_box),
                       tls_context(good_cert, good_key), logs["https"])
    noname = TlsServer(("127.0.0.1", 0), make_handler(root, logs["https_noname"], https_port_box),
                       tls_context(bad_cert, bad_key), logs["https_noname"])
    https_port_box[0] = secure.server_address[1]
    ftp = make_ftp(root, logs["ftp"])
    for server in (plain, secure, noname):
        serve(server)
    threading.Thread(target=ftp.serve_forever, kwargs={"handle_exit": False}, daemon=True).start()

    print(json.dumps({"http": plain.server_address[1], "https": secure.server_address[1],
                      "https_noname": noname.server_address[1], "ftp": ftp.address[1]}), flush=True)
    deadline = time.monotonic() + LIFETIME
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            break
        ready, _, _ = select.select([sys.stdin], [], [], left)
        if ready and not os.read(sys.stdin.fileno(), 4096):
            break
    os._exit(0)


if __name__ == "__main__":
    sys.exit(main())
