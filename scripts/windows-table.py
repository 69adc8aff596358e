#!/usr/bin/env python3
"""The table of windows in README.md (caption, class, file), read from the window constructors.

  scripts/windows-table.py           rewrites the table between its markers in README.md
  scripts/windows-table.py --check   fails when README.md's table differs from the code
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
BEGIN, END = "<!-- windows: begin -->", "<!-- windows: end -->"
# A constructor handing its caption to its base: "TForm4::TForm4(...) : Form(QStringLiteral("Rozliczenie"), ...",
# "TStawki_Form::TStawki_Form(...) : TableEditForm(db, {QStringLiteral("Stawki"), ...".
CONSTRUCTOR = re.compile(r'(\w+)::\1\([^)]*\)\s*:\s*\w+\((?:db,\s*)?\{?\s*QStringLiteral\("([^"]*)"\)', re.S)


def table():
    rows = []
    for path in sorted((ROOT / "src").rglob("*.cpp")):
        for cls, caption in CONSTRUCTOR.findall(path.read_text(encoding="utf-8")):
            rows.append((caption, cls, path.relative_to(ROOT / "src").as_posix()))
    rows.sort(key=lambda r: (r[2], r[1]))
    lines = ["| caption | class | file |", "|---|---|---|"]
    lines += [f"| {caption} | `{cls}` | `src/{file}` |" for caption, cls, file in rows]
    return "\n".join(lines)


def main():
    readme = ROOT / "README.md"
    text = readme.read_text(encoding="utf-8")
    start, end = text.index(BEGIN) + len(BEGIN), text.index(END)
    wanted = "\n" + table() + "\n"
    if "--check" in sys.argv:
        if text[start:end] != wanted:
            sys.exit("README.md: the table of windows differs from the code; run scripts/windows-table.py")
        return
    readme.write_text(text[:start] + wanted + text[end:], encoding="utf-8")


main()
