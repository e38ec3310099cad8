"""The peer of the HTTP tests: python3 Server.py [KEY-AND-CERTIFICATE]. It prints its port and ends with its input."""
import base64
import email
import http.server
import ssl
import sys
import threading
import time
import urllib.parse

LOGIN = "Basic " + base64.b64encode(b"user:secret").decode()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self, status, body=b"", **headers):
        self.send_response(status)
        for name, value in {"Content_Length": len(body), **headers}.items():
            self.send_header(name.replace("_", "-"), value)
        self.end_headers()
        self.wfile.write(body)

    def serve(self):
        body = self.rfile.read(int(self.headers["Content-Length"] or 0))
        with open("seen", "a") as log:
            print(self.command, self.path, self.headers["Authorization"] or "-", body[:20].decode("latin-1"), file=log)
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query))
        if url.path == "/login" and self.headers["Authorization"] != LOGIN:
            self.answer(401, b"who?", WWW_Authenticate='Basic realm="test"')
        elif url.path == "/redirect":
            self.answer(int(query["status"]), b"moved", Location=query.get("to", self.path))
        elif url.path == "/file":
            self.answer(200, b"data", Content_Disposition='attachment; filename="../../x y.txt"', Delete_Marker="1")
        elif url.path == "/drip":
            self.answer(200, b"x", Content_Length=1000)
            time.sleep(100)
        elif url.path == "/form":
            form = email.message_from_bytes(f"Content-Type: {self.headers['Content-Type']}\n\n".encode() + body)
            parts = [(part.get_param("name", header="content-disposition"), part["Content-Type"],
                      part.get_payload(decode=True)) for part in form.get_payload()]
            self.answer(200, repr((len(form.get_boundary()), parts)).encode())
        else:
            self.answer(200, f"{self.command} {self.path}\n{self.headers}".encode() + body)

    do_GET = do_POST = do_PUT = do_DELETE = serve


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
if len(sys.argv) > 1:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[1])
    server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_port, flush=True)
sys.stdin.read()
