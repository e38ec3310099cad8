"""Runs one script for Corzelle. The only argument is the address of its socket; Docs/Bridge.md has the protocol."""

# Each import is paid for by every script, so the rare ones are made where they are needed.
import _socket
import _thread
import atexit
import io
import json
import sys

SCRIPT = "<script>"

connection = _socket.socket(_socket.AF_UNIX, _socket.SOCK_STREAM)
connection.connect(sys.argv.pop())
incoming = open(connection.fileno(), "rb", closefd=False)
lock = _thread.RLock()


class HostError(Exception):
    """A call of one of Corzelle's objects failed."""


def day_zero():
    import datetime
    return datetime.datetime(1899, 12, 30), datetime.timedelta(days=1)


def encode(value):
    if value is None or isinstance(value, (bool, str)):
        return value
    if isinstance(value, int) and -2**63 <= value < 2**63:
        return ["int", "%d" % value]
    if isinstance(value, (int, float)):
        return ["float", repr(float(value))]
    if isinstance(value, (list, tuple)):
        return ["list", *map(encode, value)]
    if isinstance(value, HostObject):
        return ["object", value._handle]
    zero, day = day_zero()
    if isinstance(value, type(zero)):
        return ["date", repr((value.replace(tzinfo=None) - zero) / day)]
    return str(value)


def decode(value):
    if not isinstance(value, list):
        return value
    if value[0] == "list":
        return [decode(item) for item in value[1:]]
    if value[0] == "date":
        zero, day = day_zero()
        return zero + float(value[1]) * day
    return {"int": int, "float": float, "object": HostObject}[value[0]](value[1])


def send(*message):
    with lock:
        connection.sendall(json.dumps([encode(value) for value in message]).encode() + b"\n")


def receive():
    return [decode(value) for value in json.loads(incoming.readline())]


def ask(*request):
    with lock:
        send(*request)
        # A call also answers its arguments, for peers that pass them by reference; Python does not.
        outcome, value, *_ = receive()
    if outcome != "ok":
        raise HostError(value)
    return value


class Indexer:
    """A member that takes indexes; the empty name is the default member."""

    def __init__(self, owner, name):
        self._owner, self._name = owner, name

    def __call__(self, *indexes):
        return ask("get", self._owner, self._name, *indexes)

    def __getitem__(self, index):
        return self(*index) if isinstance(index, tuple) else self(index)

    def __setitem__(self, index, value):
        ask("put", self._owner, self._name, value, *(index if isinstance(index, tuple) else (index,)))


class HostObject:
    def __init__(self, handle):
        self.__dict__["_handle"] = handle

    def __getattr__(self, name):
        kind = ask("describe", self, name)
        if kind == "method":
            return lambda *arguments: ask("call", self, name, *arguments)
        if kind == "indexed":
            return Indexer(self, name)
        if kind is None:
            raise AttributeError("The object has no member '%s'" % name)
        return ask("get", self, name)

    def __setattr__(self, name, value):
        ask("put", self, name, value)

    def __getitem__(self, index):
        return Indexer(self, "")[index]

    def __setitem__(self, index, value):
        Indexer(self, "")[index] = value

    def __bool__(self):
        return True

    # A list of ours has a Count and a default member that takes the index.
    def __len__(self):
        return ask("get", self, "Count")

    def __iter__(self):
        return (self[index] for index in range(len(self)))

    def __repr__(self):
        description = ask("describe", self)
        return "<%s>" % (description[0] if description else "object %s" % self._handle)

    def __dir__(self):
        _, methods, properties = ask("describe", self) or ("", [], [])
        return [member[0] for member in methods + properties]


class LogStream(io.TextIOBase):
    """Sends whole lines through the socket, so that they stay in order with the script's calls."""

    encoding = "utf-8"

    def __init__(self, verb, original):
        self._verb, self._pending = verb, ""
        self.buffer, self.fileno = original.buffer, original.fileno

    def write(self, text):
        with lock:
            *lines, self._pending = (self._pending + text).split("\n")
            for line in lines:
                send(self._verb, line.removesuffix("\r"))
        return len(text)

    def finish(self):
        if self._pending:
            self.write("\n")


def file_name(label):
    """The author's own text is the script; what we put before it is named, so that its lines count on their own."""
    return "<%s>" % label if label else SCRIPT


def report(error, parts):
    import linecache
    import traceback
    for label, text in parts:
        linecache.cache[file_name(label)] = (len(text), None, text.splitlines(True), file_name(label))
    summary = traceback.TracebackException.from_exception(error)
    summary.stack[:] = [frame for frame in summary.stack if frame.filename != __file__]
    send("WriteErrorLine", "".join(summary.format()).rstrip())


def run(parts, names):
    try:
        # All compiled first, so that a syntax error anywhere runs nothing, as in one text.
        for code in [compile(text, file_name(label), "exec") for label, text in parts]:
            exec(code, names)
    except SystemExit as request:
        if request.code not in (None, 0):
            send("WriteErrorLine", "The script exited with: %s" % request.code)
            return False
    except BaseException as error:
        report(error, parts)
        return False
    return True


def main():
    _, _, values, wanted, library, parts = receive()
    if library:
        sys.path.append(library)
    streams = LogStream("WriteLine", sys.stdout), LogStream("WriteErrorLine", sys.stderr)
    sys.stdout, sys.stderr = streams
    names = dict(values, __name__="__main__")
    # Last of all at exit: a file that the script left open is flushed only when its last reference goes.
    atexit.register(names.clear)
    succeeded = run(parts, names)
    for stream in streams:
        stream.finish()
    send("done", succeeded, *[names.get(name) for name in wanted])


main()
