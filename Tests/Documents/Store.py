"""A server of files for the examples: python3 Store.py. It keeps what a PUT sends and answers it to a GET of the same
path, refuses a PUT below /closed, listens on loopback only, prints its port and ends with its input."""
import http.server
import sys
import threading

files = {}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *arguments):
        pass

    def answer(self, status, body=b""):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_PUT(self):
        body = self.rfile.read(int(self.headers["Content-Length"] or 0))
        if self.path.startswith("/closed/"):
            self.answer(403, b"closed")
        else:
            files[self.path] = body
            self.answer(201)

    def do_GET(self):
        if self.path in files:
            self.answer(200, files[self.path])
        else:
            self.answer(404, b"no such file")


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_port, flush=True)
sys.stdin.read()
