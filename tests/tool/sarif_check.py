#!/usr/bin/env python3
"""qorvri check --format=sarif read with Python's own json module: the members SARIF
2.1.0 requires are there with their types, and the log names every problem the text
form of the same check prints, with its rule, level, file, line and column.

usage: sarif_check.py QORVRI SAMPLES_DIR
"""
import json
import os
import re
import subprocess
import sys

TOOL, SAMPLES = sys.argv[1], sys.argv[2]
failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def strict(text):
    raise ValueError("not JSON: %s" % text)


files = sorted(os.path.join(SAMPLES, name) for name in os.listdir(SAMPLES)
               if name.endswith(".txt"))
env = {k: v for k, v in os.environ.items() if not k.startswith("QORHOST_")}
sarif = subprocess.run([TOOL, "check", "--format=sarif"] + files, env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
text = subprocess.run([TOOL, "check", "--quiet"] + files, env=env,
                      stdout=subprocess.PIPE, stderr=subprocess.PIPE)
expect(sarif.returncode == text.returncode, "exit status %d, text %d"
       % (sarif.returncode, text.returncode))
log = json.loads(sarif.stdout.decode("utf-8"), parse_constant=strict)

expect(log.get("version") == "2.1.0", "version is %r" % log.get("version"))
expect(isinstance(log.get("runs"), list) and len(log["runs"]) == 1, "one run")
run = log["runs"][0]
driver = run.get("tool", {}).get("driver", {})
expect(isinstance(driver.get("name"), str) and driver["name"], "tool.driver.name")
rules = [rule.get("id") for rule in driver.get("rules", [])]
expect(all(isinstance(r, str) and r for r in rules), "every rule has an id")
expect(len(set(rules)) == len(rules), "every rule is listed once")
# The whole catalogue, each rule with its descriptions and its default level.
catalogue = json.loads(subprocess.run([TOOL, "--json", "rules"], env=env,
                                      stdout=subprocess.PIPE).stdout.decode("utf-8"))
expect(rules == [r["code"] for r in catalogue["rules"]], "the rules are the catalogue's")
for rule in driver.get("rules", []):
    for member in ("shortDescription", "fullDescription", "help"):
        expect(isinstance(rule.get(member, {}).get("text"), str) and rule[member]["text"],
               "%s: %s.text" % (rule.get("id"), member))
    level = rule.get("defaultConfiguration", {}).get("level")
    expect(level in ("none", "note", "warning", "error"), "%s: level %r" % (rule.get("id"), level))
results = run.get("results")
expect(isinstance(results, list), "results is a list")

# The problems of the text form (--quiet: no note of the kind, no summary):
# "FILE:LINE:COLUMN: severity: reason" or "FILE: ...".
problem = re.compile(r"^(.*?)(?::(\d+):(\d+))?: (error|warning|note): (.*)$")
wanted = []
for line in text.stdout.decode("utf-8").splitlines():
    match = problem.match(line)
    if match:
        name, row, column, level, reason = match.groups()
        wanted.append((name, int(row or 0), int(column or 0), level, reason))
expect(len(wanted) > 0, "the text form names problems")
expect(len(results) == len(wanted), "%d results for %d problems" % (len(results), len(wanted)))

for result, (name, row, column, level, reason) in zip(results, wanted):
    where = "%s:%d:%d" % (name, row, column)
    expect(isinstance(result.get("message", {}).get("text"), str), where + ": message.text")
    expect(result["message"]["text"] == reason, where + ": message is %r" % result["message"])
    expect(result.get("level") == level, where + ": level %r" % result.get("level"))
    expect(result.get("ruleId") in rules, where + ": rule %r is listed" % result.get("ruleId"))
    index = result.get("ruleIndex")
    expect(isinstance(index, int) and 0 <= index < len(rules) and rules[index] == result["ruleId"],
           where + ": ruleIndex %r names the rule" % index)
    locations = result.get("locations", [])
    expect(len(locations) == 1, where + ": one location")
    physical = locations[0].get("physicalLocation", {}) if locations else {}
    uri = physical.get("artifactLocation", {}).get("uri", "")
    expect(uri.endswith(os.path.basename(name)), where + ": uri %r" % uri)
    region = physical.get("region")
    # The file as a whole is placed on its first line, as other tools do.
    expect(region == {"startLine": row or 1, "startColumn": column or 1},
           where + ": region %r" % region)

invocations = run.get("invocations", [])
expect(len(invocations) == 1 and invocations[0].get("exitCode") == sarif.returncode,
       "the invocation's exit code")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("sarif_check: %d results checked" % len(results))
