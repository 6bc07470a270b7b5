#!/usr/bin/env python3
"""Builds the conformance fixtures from LinuxCNC's sample programs.

Run once on a machine with Debian's linuxcnc-uspace package installed:

    tests/conformance/generate.py [NCFILES_DIR]

NCFILES_DIR defaults to /usr/share/linuxcnc/ncfiles. For each sample the
script writes fixtures/<name>.ngc, the program turned into the subset that
RS274/NGC and a FANUC-like controller read alike, and fixtures/<name>.canon,
the canonical machining commands that LinuxCNC's stand-alone interpreter
("rs274 -g -t fixtures/tool.tbl <name>.ngc <name>.canon") gives for it.
The test reads both; neither the package nor this script is needed to run it.

The conversion, line by line (physical line numbers are kept):
  - a ";" comment runs to the end of the line: it is removed;
  - the line is upper-cased (the FANUC-like reader takes upper-case address
    letters only);
  - a leading N word is replaced with N<physical line number>, and every
    line gets one, so that each canonical command names the line it comes
    from;
  - an inch program (G20) becomes a millimetre program: G20 becomes G21 and
    every X, Y, Z, I, J, K, R and F value is multiplied by 25.4 exactly
    (decimal arithmetic), written with a decimal point; rs274 prints four
    decimals in the program's units, so only a millimetre program gives the
    1e-4 mm the test compares to;
  - G41 or G42 without a D word takes the loaded tool's radius in RS274; the
    FANUC-like controller needs the D word, so D<tool of the last M6> is
    added.
Comments (text in parentheses) are kept as they are, upper-cased.

The tool table fixtures/tool.tbl is in inches, as rs274 reads it without a
machine configuration; rs274 converts it for the millimetre programs.
"""

import decimal
import os
import re
import subprocess
import sys

SAMPLES = ["tort", "arcspiral", "3dtest", "cds", "comp", "comp-g1"]
HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "fixtures")
INCH = decimal.Decimal("25.4")
LENGTH_WORD = re.compile(r"([XYZIJKRF])(\s*)([+-]?(?:\d+\.?\d*|\.\d+))")
G_WORD = re.compile(r"G\s*0*(\d+)(?![\d.])")
LEADING_N = re.compile(r"^\s*N\s*\d+\s*")


def split_comments(line):
    """Yields (text, is_comment) pieces of a line."""
    pieces, start, depth = [], 0, False
    for i, c in enumerate(line):
        if c == "(" and not depth:
            pieces.append((line[start:i], False))
            start, depth = i, True
        elif c == ")" and depth:
            pieces.append((line[start:i + 1], True))
            start, depth = i + 1, False
    pieces.append((line[start:], depth))
    return pieces


def remove_semicolon_comment(line):
    out = ""
    for text, comment in split_comments(line):
        if not comment and ";" in text:
            return out + text[:text.index(";")]
        out += text
    return out


def millimetres(text):
    value = decimal.Decimal(text) * INCH
    if value == 0:
        return "0.0"
    result = format(value.normalize(), "f")
    return result if "." in result else result + ".0"


def to_metric(code):
    code = LENGTH_WORD.sub(lambda m: m.group(1) + m.group(2) + millimetres(m.group(3)), code)
    return G_WORD.sub(lambda m: "G21" if m.group(1) == "20" else m.group(0), code)


def g_codes(code):
    return {int(m.group(1)) for m in G_WORD.finditer(code)}


def convert(lines):
    metric = any(20 in g_codes("".join(t for t, c in split_comments(l.upper()) if not c)) for l in lines)
    out, tool, pending_tool = [], 0, 0
    for number, raw in enumerate(lines, start=1):
        line = LEADING_N.sub("", remove_semicolon_comment(raw.rstrip("\r\n")).upper()).rstrip()
        pieces = []
        for text, comment in split_comments(line):
            if not comment:
                if metric:
                    text = to_metric(text)
                m = re.search(r"T\s*(\d+)", text)
                if m:
                    pending_tool = int(m.group(1))
                if re.search(r"M\s*0*6(?!\d)", text):
                    tool = pending_tool
                if g_codes(text) & {41, 42} and "D" not in text:
                    text = text.rstrip() + " D%d " % tool
            pieces.append(text)
        line = "".join(pieces)
        out.append(("N%d %s" % (number, line)).rstrip() + "\n")
    return out


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/linuxcnc/ncfiles"
    os.makedirs(FIXTURES, exist_ok=True)
    for name in SAMPLES:
        with open(os.path.join(source, name + ".ngc"), encoding="utf-8") as f:
            program = convert(f.readlines())
        ngc = os.path.join(FIXTURES, name + ".ngc")
        canon = os.path.join(FIXTURES, name + ".canon")
        with open(ngc, "w", encoding="utf-8", newline="\n") as f:
            f.writelines(program)
        run = subprocess.run(["rs274", "-g", "-t", "tool.tbl", name + ".ngc", name + ".canon"],
                             cwd=FIXTURES, stdin=subprocess.DEVNULL, capture_output=True, text=True)
        with open(canon, encoding="utf-8") as f:
            text = f.read()
        if run.returncode != 0 or "PROGRAM_END()" not in text:
            sys.exit("rs274 failed on %s:\n%s%s" % (name, run.stdout, run.stderr))
        print("%s: %d lines, %d canonical commands" % (name, len(program), text.count("\n")))


if __name__ == "__main__":
    main()
