#!/usr/bin/env python3
"""Refreshes the text seeds and the statement dictionary from the sources.

fuzz/corpus/statements: the statements the simulator and language tests run,
one seed per test file (a statement list), and each catalogue entry's default
statement. fuzz/dict/statements.dict: every statement name of the catalogue.
Texts are turned into GBK as the program keeps them.
"""
import pathlib
import re

top = pathlib.Path(__file__).resolve().parent.parent
literal = r'"((?:[^"\\]|\\.)*)"'


def unescape(text):
    out = bytearray()
    raw = text.encode("utf-8").decode("unicode_escape").encode("latin-1")
    # Literals hold UTF-8 (turned into GBK) or \x escapes (bytes as they are).
    try:
        return raw.decode("utf-8").encode("gbk")
    except (UnicodeDecodeError, UnicodeEncodeError):
        out.extend(raw)
        return bytes(out)


def write(folder, name, data):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


corpus = top / "fuzz/corpus/statements"
for test in sorted((top / "tests").glob("*/*.cpp")):
    source = test.read_text(encoding="utf-8")
    found = re.findall(r'(?:Run|RunList|RunStatement|RunStatementList)\(' + literal, source)
    if test.name == "robustness_test.cpp":
        found += re.findall(r'^\s+' + literal + r',\s*$', source, re.M)
    statements = [unescape(s) for s in found if s]
    if statements:
        write(corpus, test.stem + ".txt", b";".join(statements) + b";")

catalogue = (top / "src/lang/catalogue.cpp").read_text(encoding="utf-8")
entries = re.findall(r'\{\d+, \d+, ' + literal + r', ' + literal + r', ' + literal, catalogue)
write(corpus, "catalogue_defaults.txt", b";".join(unescape(e[2]) for e in entries) + b";")
names = sorted({e[0] for e in entries} | {"Q1", "S1", "DR1"})
dictionary = "".join('"%s"\n' % n for n in names)
dictionary += "".join('"%s"\n' % t for t in ["(", ")", ",", ";", "'", "\\\\'", "99999", "-1", "\\x00"])
write(top / "fuzz/dict", "statements.dict", dictionary.encode("ascii"))
