#!/usr/bin/env python3
"""Writes the pick-list table of fire loads pn and coefficients an.

The rows come from csn730802-table-a1-pn-an.tsv beside this script (table A.1
of CSN 73 0802 with a few items of related standards appended). Cells are
kept as printed, also where they hold words instead of numbers.

Every group of items (the first part of the item number: "1" of "1.13.2",
"B" of "B.1-3", "OB2" of "OB2 byt") starts with a jump-target row. The
source names no group, so the row carries the group's number only. Its
first column stays empty: the selection dialog finds a row picked earlier
by its first column, which must never lead it to a heading.

    tabpnan.py            print the table text
    tabpnan.py --check    fail unless resources/tables/Tab_PnAn.txt is current
"""

import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent
SOURCE = HERE / "csn730802-table-a1-pn-an.tsv"
RESOURCE = HERE.parent.parent / "resources" / "tables" / "Tab_PnAn.txt"

COLUMNS = ["Pol.", "Popis prostoru", "an", "pn"]

DEFINITION = [
    ("Name", "Tabulka PnAn"),
    ("Typ tabulky", "1"),
    ("Počet sloupců", str(len(COLUMNS))),
    ("Nadpis", "Hodnoty nahodilého požárního zatížení pn a součinitele an"),
    ("Multiselect", "1"),
    ("Povinný", "0"),
    ("Hodnoty", "3,4"),
] + [(str(i + 1), caption) for i, caption in enumerate(COLUMNS)] + [
    # Item, description filling the rest of the list, an, pn.
    ("W1", "70"),
    ("W2", "-200"),
    ("W3", "55"),
    ("W4", "55"),
]


def fail(message):
    sys.exit("tabpnan: " + message)


def read_items():
    lines = SOURCE.read_text(encoding="utf-8").splitlines()
    if not lines or lines[0].split("\t") != COLUMNS:
        fail("%s: the first line must name the columns %s" % (SOURCE.name, ", ".join(COLUMNS)))
    items = []
    for number, line in enumerate(lines[1:], start=2):
        cells = line.split("\t")
        # an and pn may be empty where the item only refers to another one.
        if len(cells) != len(COLUMNS) or not cells[0].strip() or not cells[1].strip():
            fail("%s:%d: expected %d cells with the item and its description"
                 % (SOURCE.name, number, len(COLUMNS)))
        # The sectioned reader would take such a line for a section, a
        # result line or a jump target.
        if cells[0][0] in "[<\\":
            fail("%s:%d: an item must not begin with '%s'" % (SOURCE.name, number, cells[0][0]))
        items.append(cells)
    return items


def group_of(item):
    return re.split(r"[.\- ]", item, maxsplit=1)[0]


def table_text():
    out = ["[Definice]"]
    out += ["%s=%s" % pair for pair in DEFINITION]
    out.append("[Tabulka]")
    group = None
    for cells in read_items():
        if group_of(cells[0]) != group:
            group = group_of(cells[0])
            out.append("\\\t" + group)
        out.append("\t".join(cells))
    return "\n".join(out) + "\n"


def main(args):
    text = table_text()
    if args == ["--check"]:
        if RESOURCE.read_text(encoding="utf-8") != text:
            fail("%s is not what the generator writes; run tools/tabpnan/tabpnan.py > %s"
                 % (RESOURCE, RESOURCE))
        return
    if args:
        sys.exit("Použití: tabpnan.py [--check]")
    sys.stdout.write(text)


if __name__ == "__main__":
    main(sys.argv[1:])
