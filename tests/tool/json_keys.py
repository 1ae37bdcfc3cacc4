#!/usr/bin/env python3
"""The JSON of every qorvri command, read with Python's own json module: it must parse
strictly (no NaN, no repeated key), begin with "command" and end with "exit_status",
and hold the keys docs/json.md lists, with their types.

usage: json_keys.py QORVRI SAMPLES_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

TOOL, SAMPLES = sys.argv[1], sys.argv[2]
SETTINGS = ["QORHOST_TEMP_DIRECTORY", "QORHOST_SUPPORT_DLNAME", "QORHOST_LOCK_PART",
            "QORHOST_TRANSLATOR_MODE", "QORHOST_DLNAMES", "QORHOST_TRACE", "QORHOST_STORAGE",
            "TALVEXATTRIBUTECORRESPONDENCE", "QORTemp"]
failures = []
checked = 0


def pairs(items):
    keys = [k for k, _ in items]
    if len(keys) != len(set(keys)):
        raise ValueError("a key repeats: %r" % keys)
    return dict(items), keys


def strict(text):
    raise ValueError("not JSON: %s" % text)


def run(args, env_extra=None, cwd=None, stdin=None):
    env = {k: v for k, v in os.environ.items() if k not in SETTINGS}
    env.update(env_extra or {})
    done = subprocess.run([TOOL, "--json"] + args, env=env, cwd=cwd, stdin=stdin,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    order = []

    def hook(items):
        value, keys = pairs(items)
        order.append(keys)
        return value

    report = json.loads(done.stdout.decode("utf-8"), object_pairs_hook=hook,
                        parse_constant=strict)
    top = order[-1]
    expect(top[0] == "command" and top[-1] == "exit_status", args, "order %r" % top)
    expect(report["exit_status"] == done.returncode, args, "exit status")
    return report


def expect(condition, args, what):
    global checked
    checked += 1
    if not condition:
        failures.append("%s: %s" % (" ".join(args), what))


def has(report, args, **types):
    for key, kind in types.items():
        expect(key in report and isinstance(report[key], kind), args,
               "%s is %r, not a %s" % (key, report.get(key, "missing"), kind))


def sample(name):
    return os.path.join(SAMPLES, name)


with tempfile.TemporaryDirectory() as temp:
    tmp = {"TMPDIR": temp, "TMP": temp, "TEMP": temp}
    args = ["info"]
    r = run(args)
    has(r, args, version=str, marker=int, platform=str)

    args = ["check", sample("attributes.txt"), sample("bad-axis-short.txt"),
            os.path.join(temp, "missing.txt")]
    r = run(args)
    expect(r["exit_status"] == 2, args, "a missing file gives 2")
    has(r, args, files=list, summary=dict)
    for f in r["files"]:
        has(f, args, file=str, status=int, errors=int, warnings=int, problems=list)
        expect(f["kind"] in ("attributes", "axis", "correspondence", None), args, "kind")
        for p in f["problems"]:
            has(p, args, line=int, column=int, severity=str, code=str, reason=str)
            expect(p["severity"] in ("error", "warning"), args, "severity")
    expect(r["files"][1]["problems"][-1]["line"] == 12, args, "the short axis's line")
    has(r["summary"], args, files=int, files_with_errors=int, warnings=int, unreadable=int)

    args = ["attributes", sample("attributes.txt")]
    r = run(args)
    has(r, args, file=str, status=int, meaning=str, count=int, attributes=list)
    expect(all(set(a) == {"name", "value"} for a in r["attributes"]), args, "pairs")
    args = ["attributes", sample("bad-attributes-no-tab.txt")]
    r = run(args)
    has(r, args, line=int, code=str, message=str)
    expect("meaning" not in r, args, "no meaning beside a message")

    with open(sample("axes.txt"), "rb") as axes:
        args = ["axis", "-", "--names", "--svg", os.path.join(temp, "a.svg")]
        r = run(args, stdin=axes)
    has(r, args, file=str, status=int, count=int, axes=list, names=list, svg=str)
    expect(r["file"] == "<stdin>", args, "standard input's name")
    expect(all(len(a["numbers"]) == 12 for a in r["axes"]), args, "twelve numbers")
    nan = os.path.join(temp, "nan.txt")
    with open(nan, "w") as f:
        f.write("**axis\nx 0 0 1 0 0 0 1 0 0 0 1\n**endaxis\n")
    args = ["axis", nan]
    r = run(args)
    expect(r["axes"][0]["numbers"][0] is None, args, "NaN as null")

    args = ["extprops", "A=1", "B=2"]
    r = run(args, cwd=temp)
    has(r, args, status=int, pairs=int, folder_from=str, path=str, absolute_path=str, note=str,
        replaced=bool)
    args = ["--temp", os.path.join(temp, "none"), "extprops", "A=1"]
    r = run(args)
    has(r, args, tried=str, message=str)

    args = ["name", "--table", sample("correspondence.txt"), "Material"]
    r = run(args)
    has(r, args, table=str, table_entries=int, names=list)
    args = ["unquote", "`a`"]
    has(run(args), args, names=list)

    args = ["path", "C:\\models\\flange.prt.3", "noextension"]
    r = run(args)
    has(r["paths"][0], args, path=str, directory=str, name=str, extension=str,
        document_type=str, kind=str, part_position=int, logical_path=str)
    has(r["paths"][1], args, extension_result=int, extension_result_name=str)

    args = ["copy", os.path.join(temp, "missing"), os.path.join(temp, "x")]
    r = run(args)
    has(r, args, source=str, target=str, result=int, result_name=str, message=str)
    expect(r["result"] == -2147467259 and r["result_name"] == "E_FAIL", args, "E_FAIL")

    args = ["find", "attributes.txt", "--search-order", temp + ";" + SAMPLES]
    r = run(args)
    expect(r["search_order"] == [temp, SAMPLES], args, "the search order as a list")
    has(r, args, result=int, result_name=str, found=str)

    args = ["flag"]
    r = run(args)
    has(r, args, late_type=str, interface=str, result=int, result_name=str, flag=list,
        flag_list=list)

    args = ["demo", SAMPLES]
    r = run(args, env_extra=tmp)
    has(r, args, samples=str, output_folder=str, steps=list)
    expect(all("run" in s and "exit_status" in s and "unexpected" not in s for s in r["steps"]),
           args, "every step as expected")

    args = ["frobnicate"]
    r = run(args)
    has(r, args, error=str)

for failure in failures:
    print("FAILED: " + failure)
print("%d passed, %d failed" % (checked - len(failures), len(failures)))
sys.exit(1 if failures else 0)
