#!/usr/bin/env python3
"""Measured runs of the real billing program: the time from starting it on a terminal of
80 x 25 until the main menu has reached the terminal, in a configured folder with the shipped
help file beside the program. Usage: startup_run.py BUILD_FOLDER [RUNS]"""
import fcntl
import os
import pty
import select
import statistics
import struct
import sys
import tempfile
import termios
import time


def configuration_record():
    """A valid 300-byte $CMIZER.DAT: each text NUL-terminated at its offset."""
    record = bytearray(300)
    for offset, text in [(0, b"Example Pool Care"), (41, b"1234 Example Lane"),
                         (108, b"Sampletown"), (129, b"Sample State"), (146, b"12345-6789"),
                         (157, b"(555) 555 0100"), (180, b"Pool Service Fee"), (220, b"15"),
                         (223, b"A"), (225, b"A"), (227, b"C:\\"), (263, b"C:\\$$DATA\\")]:
        record[offset:offset + len(text)] = text
    record[216:220] = struct.pack("<f", 0.06)
    return bytes(record)


def read_until(fd, wanted, limit):
    seen = b""
    while wanted not in seen:
        ready, _, _ = select.select([fd], [], [], limit)
        if not ready:
            raise RuntimeError("no main menu within %.1f s" % limit)
        seen += os.read(fd, 65536)


def one_run(program, folder):
    start = time.perf_counter()
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        fcntl.ioctl(1, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.environ["TERM"] = "xterm-256color"
        os.execv(program, [program])
    read_until(fd, b"MAIN MENU", 5.0)
    elapsed = time.perf_counter() - start
    os.write(fd, b"q")
    time.sleep(0.05)
    os.write(fd, b"\r")
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)
    return elapsed


def main():
    build = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    program = os.path.join(build, "varnbill")
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "$CMIZER.DAT"), "wb") as out:
            out.write(configuration_record())
        times = [one_run(program, folder) * 1000 for _ in range(runs)]
    print("start to main menu over %d runs: median %.1f ms, slowest %.1f ms"
          % (runs, statistics.median(times), max(times)))


if __name__ == "__main__":
    main()
