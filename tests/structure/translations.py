#!/usr/bin/env python3
"""Every text of the windows has a finished translation in each .ts file.

The plain rules' texts the windows show are among them: lupdate takes the
options after "--" (the mark of those texts).

lupdate reads the sources afresh into a copy of each translation: a text added
to the sources comes in unfinished, a text gone from them is dropped, so the
copy is complete exactly when the translation is up to date. Each translation
then keeps its text's placeholders (%1, %2, ...) and its access key (one "&").
Exits 77 (skipped) without lupdate.

    translations.py LUPDATE SOURCE_FOLDER TS_FILE... [-- LUPDATE_OPTION...]
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIP = 77


def placeholders(text):
    return sorted(set(re.findall(r"%L?(\d+)", text)))


def access_keys(text):
    return len(re.findall(r"&(?!&)", text.replace("&&", "")))


def problems_in(ts_path, committed_path):
    problems = []
    committed = {}
    for context in ET.parse(committed_path).getroot().iter("context"):
        name = context.findtext("name")
        for m in context.iter("message"):
            committed[(name, m.findtext("source"))] = m
    fresh = set()
    for context in ET.parse(ts_path).getroot().iter("context"):
        name = context.findtext("name")
        for m in context.iter("message"):
            source = m.findtext("source") or ""
            fresh.add((name, source))
            where = f"{os.path.basename(committed_path)}: {name}: {source!r}"
            t = m.find("translation")
            kind = t.get("type") if t is not None else "missing"
            text = (t.text or "") if t is not None else ""
            if (name, source) not in committed:
                problems.append(f"{where}: not in the translation (run the update_translations target)")
                continue
            if kind in ("unfinished", "missing") or not text.strip():
                problems.append(f"{where}: no finished translation")
                continue
            if placeholders(source) != placeholders(text):
                problems.append(f"{where}: placeholders {placeholders(source)} became {placeholders(text)}")
            if access_keys(source) != access_keys(text):
                problems.append(f"{where}: {access_keys(source)} access key(s) became {access_keys(text)} in {text!r}")
    for key in committed:
        if key not in fresh:
            problems.append(f"{os.path.basename(committed_path)}: {key[0]}: {key[1]!r}: no longer in the sources")
    return problems


def main(argv):
    lupdate, sources, rest = argv[1], argv[2], argv[3:]
    options = rest[rest.index("--") + 1:] if "--" in rest else []
    ts_files = rest[:rest.index("--")] if "--" in rest else rest
    if not lupdate or not shutil.which(lupdate) and not os.access(lupdate, os.X_OK):
        print("lupdate not installed: translations not checked")
        return SKIP
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        for ts in ts_files:
            copy = os.path.join(tmp, os.path.basename(ts))
            shutil.copyfile(ts, copy)
            run = subprocess.run([lupdate, "-no-obsolete", "-locations", "none", *options, sources, "-ts", copy],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                print(run.stdout + run.stderr)
                return 1
            problems += problems_in(copy, ts)
    for p in problems:
        print(p)
    print(f"{len(ts_files)} translations checked: {'ok' if not problems else f'{len(problems)} problem(s)'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
