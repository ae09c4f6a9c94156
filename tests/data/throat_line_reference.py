#!/usr/bin/env python3
"""Digests of the files of a whole run of a throat case.

throat_line_files.txt: the example nozzle (examples/nozzle) with its throat
arc, part 4, replaced by a line that ends at a throat radius of exactly
0.020000000000 m: contour records 26 and 27 become "line" and
"0.020000000000". Its throat area pi*y*y rounds differently from pi*(y*y), so
every field file of the run shows in its last digits the order in which the
throat area is formed.

throat_dip_files.txt: the example nozzle with its convergent throat arc 0.3 mm
longer, contour records 16 and 17 "0.015300000000     4" and
"0.007464571353     3", on nx = 120 (data-file record 2): the arc passes its
lowest point before its part ends, a little below the throat that follows.

Each file holds, for its case run to convergence, one line per text file the
run must write: the file's name, its size and the 64-bit FNV-1a digest of its
bytes with the clock fields masked (the listing's date, time and CPU times,
the restart file's CPU time). The digests are those of a run whose throat area
is formed as (pi*y)*y; the test throat_line_test.cpp masks and digests the same
way and compares.

Usage: python3 throat_line_reference.py CASE_DIR > throat_line_files.txt
(or > throat_dip_files.txt)
(CASE_DIR: the case folder after the run, holding kalnoz-input/ and
kalnoz-output/).
"""
import os
import re
import sys

CLOCK = b"#"


def fnv1a64(data):
    h = 0xCBF29CE484222325
    for b in data:
        h ^= b
        h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def mask_listing(rec):
    for head in (b" Date: ", b" Time: "):
        if rec.startswith(head):
            return head + CLOCK
    if b"tcpu - CPU time (s)" in rec:
        return CLOCK + rec[23:]
    m = re.match(rb"^\s*\S+( = (?:tcpuo|dtcpu|tcpu): .*)$", rec)
    if m:
        return CLOCK + m.group(1)
    return rec


def masked(name, data):
    recs = data.split(b"\r\n")
    if name.endswith(".lst"):
        recs = [mask_listing(r) for r in recs]
    elif os.path.basename(name).startswith("kalnoz-backup-") and len(recs) > 1:
        recs[1] = recs[1][:36] + CLOCK  # iteration and norm1 stay, tcpu goes
    return b"\r\n".join(recs)


def text_files(case):
    names = ["kalnoz-input/gridboundary.dat", "kalnoz-input/geometria_completa.txt"]
    out = os.path.join(case, "kalnoz-output")
    names += sorted("kalnoz-output/" + n for n in os.listdir(out) if not n.endswith(".png"))
    return names


def main():
    case = sys.argv[1]
    for name in text_files(case):
        with open(os.path.join(case, name), "rb") as f:
            data = f.read()
        print("%s %d %016x" % (name, len(data), fnv1a64(masked(name, data))))


if __name__ == "__main__":
    main()
