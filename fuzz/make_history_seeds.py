#!/usr/bin/env python3
"""Writes the seeds of fuzz_history: small statement programs, encoded as the
target reads its input (FuzzedDataProvider: choices are taken from the end of
the input, most significant byte first; texts from the front, each ended by a
backslash and another character). Keep the tables below in step with
fuzz_history.cpp.

Usage: python3 fuzz/make_history_seeds.py [folder]   (default fuzz/corpus/history)
"""
import os
import sys

COLUMNS = ["series_id", "exercise_no", "child", "played_at", "kind", "cells", "time_limit", "symbol",
           "true_count", "answer", "is_right", "points", "took_ms"]
TEXTS = 35          # entries of Texts
SCHEMA_CHANGES = 19  # entries of SchemaChanges
NULL, SMALL, SPECIAL, LISTED, TEXT, BLOB, BLOB_AS_TEXT = 0, 1, 3, 5, 6, 7, 8


class Program:
    def __init__(self):
        self.front = bytearray()
        self.back = bytearray()  # in the order the target takes them

    def choose(self, low, high, value):
        assert low <= value <= high
        span, offset, width = high - low, value - low, 0
        while span >> (8 * width):
            width += 1
        for i in reversed(range(width)):
            self.back.append((offset >> (8 * i)) & 0xFF)

    def flag(self, value):
        self.back.append(1 if value else 0)

    def text(self, raw):
        self.front += raw.replace(b"\\", b"\\\\") + b"\\x"

    def value(self, kind, payload=None):
        self.choose(0, 8, kind)
        if kind == SMALL:
            self.choose(-3, 60, payload)
        elif kind == SPECIAL:
            self.choose(0, 7, payload)
        elif kind == LISTED:
            self.choose(0, TEXTS - 1, payload)
        elif kind in (TEXT, BLOB, BLOB_AS_TEXT):
            self.text(payload)

    def insert(self, source, values):
        self.choose(0, 5, 0)
        self.choose(0, 60, source)
        for column in COLUMNS:
            self.flag(column in values)
            if column in values:
                self.value(*values[column])

    def update_one(self, column, value, row):
        self.choose(0, 5, 2)
        self.choose(0, len(COLUMNS) - 1, COLUMNS.index(column))
        self.value(*value)
        self.choose(0, 60, row)

    def update_every(self, column, value, m):
        self.choose(0, 5, 3)
        self.choose(0, len(COLUMNS) - 1, COLUMNS.index(column))
        self.value(*value)
        self.choose(1, 50, m)

    def delete(self, row):
        self.choose(0, 5, 4)
        self.choose(0, 60, row)

    def change_tables(self, which):
        self.choose(0, 5, 5)
        self.choose(0, SCHEMA_CHANGES - 1, which)

    def bytes(self):
        return bytes(self.front) + bytes(reversed(self.back))


def seeds():
    p = Program()
    yield "fixture-as-is", p
    p = Program()
    p.insert(5, {"series_id": (TEXT, b"dora-01"), "child": (TEXT, b"Dora")})
    yield "a-new-child", p
    p = Program()
    p.update_one("played_at", (LISTED, 15), 4)   # "niet een tijd"
    p.update_one("answer", (LISTED, 16), 2)      # " =1+1"
    p.update_one("symbol", (LISTED, 26), 1)      # an emoji
    p.update_one("kind", (LISTED, 28), 3)        # "A"
    p.update_one("child", (LISTED, 22), 40)      # "a;b"
    yield "odd-values", p
    p = Program()
    p.update_every("took_ms", (SMALL, 0), 3)
    p.update_one("answer", (NULL,), 5)
    p.update_one("cells", (LISTED, 8), 6)        # ""
    yield "empty-and-null-values", p
    p = Program()
    p.update_one("played_at", (LISTED, 13), 0)
    p.update_one("played_at", (LISTED, 14), 1)
    p.update_one("played_at", (LISTED, 12), 2)
    yield "times-at-the-edges", p
    p = Program()
    p.delete(0)
    p.delete(10)
    p.delete(54)
    yield "rows-removed", p
    p = Program()
    p.change_tables(8)                           # no constraints, no index
    p.insert(0, {"child": (NULL,), "answer": (BLOB, b"blob")})
    p.insert(0, {})
    yield "no-constraints-null-child-twice-the-same", p
    p = Program()
    p.change_tables(4)
    p.change_tables(0)
    yield "a-column-renamed", p
    p = Program()
    p.change_tables(1)
    yield "a-column-dropped", p
    p = Program()
    p.change_tables(9)
    yield "a-view-for-the-table", p
    p = Program()
    p.change_tables(12)
    yield "an-older-version", p
    p = Program()
    p.change_tables(14)
    p.change_tables(7)
    yield "a-later-version-with-a-column-more", p


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "corpus", "history")
    os.makedirs(folder, exist_ok=True)
    for name, program in seeds():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(program.bytes())


if __name__ == "__main__":
    main()
