#!/usr/bin/env python3
"""Account files for the month-end runs, written byte for byte as the program writes them, and
checked after a run.

  month_end_files.py write FILE DATE|DESCRIPTION|BILLED|PAID|DUE ...   a ledger file of entries
  month_end_files.py month DATA COUNT     customers 0 to COUNT-1: a month of three entries each
                                          and a history of one
  month_end_files.py check DATA COUNT cut every entry of the month in the current account file
                                          or the history, the journal still there; prints how
                                          many customers were closed and how many were in both
  month_end_files.py check DATA COUNT done   every month in the history exactly once
"""
import os
import struct
import sys


def text(value, width):
    data = value.encode("ascii")
    return data + bytes(width + 1 - len(data))


def entry(date, description, billed, paid, due, flag="N"):
    return (b"\0" + text(date, 8) + text(description, 35) +
            struct.pack("<iii", billed, paid, due) + text(flag, 1) + b"\x34\x12")


def month(n):
    return (entry("06/01/93", "Monthly Pool Service Fee", 4500, 0, 4500 + n) +
            entry("06/05/93", "Chemicals %d" % n, 1200, 0, 5700 + n, "Y") +
            entry("06/20/93", "Payment", 0, 4500, 1200 + n))


def history(n):
    return entry("05/01/93", "Monthly Pool Service Fee", 4500, 0, n)


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


def check(data, count, stage):
    closed = both = 0
    for n in range(count):
        current = read(os.path.join(data, "%06d.CUR" % n))
        his = read(os.path.join(data, "93%06d.HIS" % n))
        whole = his == history(n) + month(n)
        if stage == "done" and (current is not None or not whole):
            sys.exit("customer %d: not closed exactly once" % n)
        if current is None and whole:
            closed += 1
        elif current == month(n) and his.startswith(history(n)):
            both += his != history(n)
        else:
            sys.exit("customer %d: entries lost" % n)
    journal = os.path.exists(os.path.join(data, "MONTHEND.JNL"))
    if journal != (stage == "cut"):
        sys.exit("journal %s" % ("missing" if stage == "cut" else "left behind"))
    print(closed, both)


def main(args):
    if args[0] == "write":
        with open(args[1], "wb") as f:
            for fields in args[2:]:
                date, description, billed, paid, due = fields.split("|")
                f.write(entry(date, description, int(billed), int(paid), int(due)))
    elif args[0] == "month":
        data, count = args[1], int(args[2])
        for n in range(count):
            with open(os.path.join(data, "%06d.CUR" % n), "wb") as f:
                f.write(month(n))
            with open(os.path.join(data, "93%06d.HIS" % n), "wb") as f:
                f.write(history(n))
    elif args[0] == "check":
        check(args[1], int(args[2]), args[3])


main(sys.argv[1:])
