#!/usr/bin/env python3
"""Runs a Windows test program under Wine with a quiet serial line in COM1's place.

Wine maps COM1 (and AUX) to a serial port of the machine, which a test must never
open. This makes a pseudo-terminal that nothing ever writes to, gives it to a Wine
prefix of this test alone as COM1 (the shared prefix of the build is not touched:
the private one links to its drive_c and copies its registry), starts that prefix's
own Wine server, and runs the program there with QORVRI_TEST_QUIET_LINE naming the
pseudo-terminal. When COM1 cannot be put in place, the program is not run at all
(COM1 may still be the machine's port) and the run fails, saying so.

  quiet-line.py WINE_RUN WINE WINESERVER SHARED_PREFIX PRIVATE_PREFIX PROGRAM [ARGS...]

WINE_RUN is the build's wrapper, used once to make sure the shared prefix exists.
"""
import os
import pty
import re
import shutil
import subprocess
import sys
import time
import tty


def private_prefix(shared, private):
    # Made afresh each run, so that nothing of an earlier run (a COM1 of its own) stays.
    shutil.rmtree(private, ignore_errors=True)
    os.makedirs(os.path.join(private, "dosdevices"))
    for name in ("system.reg", "user.reg", "userdef.reg", ".update-timestamp"):
        source = os.path.join(shared, name)
        if os.path.exists(source):
            shutil.copy2(source, os.path.join(private, name))
    os.symlink(os.path.join(shared, "drive_c"), os.path.join(private, "drive_c"))
    os.symlink("../drive_c", os.path.join(private, "dosdevices", "c:"))
    os.symlink("/", os.path.join(private, "dosdevices", "z:"))


def name_com1(private, line):
    """Names the line COM1 in the prefix's registry, where Wine's mount manager takes
    its serial ports from when the prefix's server starts."""
    path = os.path.join(private, "system.reg")
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read()
    entry = '"COM1"="%s"\n' % line
    key = re.search(r"^\[Software\\\\Wine\\\\Ports\][^\n]*\n(#time=[^\n]*\n)?", text, re.M)
    if key:
        text = text[: key.end()] + entry + text[key.end():]
    else:
        text += "\n[Software\\\\Wine\\\\Ports]\n" + entry
    with open(path, "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write(text)


def run_with_retries(command, env, build):
    """Runs command up to three times, as the build's wine-run does: Wine now and then
    stalls a call on a console name (CON) in a prefix that has just been booted, which a
    test's watchdog then reports as a hang, though the same run passes on the next try.
    A run that passes only on a later try is not hidden: it prints a "flaky" CTest label
    and is appended to flaky-runs.txt in the build folder, which CI lists."""
    for attempt in range(1, 4):
        try:
            code = subprocess.run(command, env=env, timeout=170).returncode
        except subprocess.TimeoutExpired:
            print("quiet-line.py: the run did not end within 170 s", flush=True)
            code = 124
        if code == 0:
            if attempt > 1:
                print("<CTestLabel>flaky</CTestLabel>")
                print("flaky: passed on try %d: %s" % (attempt, " ".join(command)), flush=True)
                with open(os.path.join(build, "flaky-runs.txt"), "a", encoding="utf-8") as f:
                    f.write(" ".join(command) + "\n")
            return 0
        if attempt < 3:
            print("quiet-line.py: exit status %d, trying again (%d of 3)" % (code, attempt + 1),
                  flush=True)
    return code


def main():
    wine_run, wine, wineserver, shared, private = sys.argv[1:6]
    program = sys.argv[6:]
    subprocess.run([wine_run, "cmd.exe", "/c", "exit"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=600)
    if not os.path.isfile(os.path.join(shared, "system.reg")):
        sys.exit("quiet-line.py: no Wine prefix at %s" % shared)
    controller, line_fd = pty.openpty()
    tty.setraw(line_fd)  # no echo, no line discipline: a line that stays quiet
    line = os.ttyname(line_fd)
    private_prefix(shared, private)
    name_com1(private, line)
    env = dict(os.environ, WINEPREFIX=private, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    com1 = os.path.join(private, "dosdevices", "com1")
    try:
        # The server stays up for the whole run, so the ports are set up once, before
        # the program runs; a short program boots the prefix's services.
        subprocess.run([wineserver, "-p"], env=env, check=True)
        subprocess.run([wine, "cmd.exe", "/c", "exit"], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and not (
                os.path.islink(com1) and os.readlink(com1) == line):
            time.sleep(0.2)
        if not (os.path.islink(com1) and os.readlink(com1) == line):
            target = os.readlink(com1) if os.path.islink(com1) else "nothing"
            print("quiet-line.py: COM1 leads to %s, not to the quiet line %s: not run"
                  % (target, line), flush=True)
            return 1
        env["QORVRI_TEST_QUIET_LINE"] = line
        print("quiet-line.py: COM1 is %s, which nothing writes to" % line, flush=True)
        return run_with_retries([wine] + program, env, os.path.dirname(wine_run))
    finally:
        subprocess.run([wineserver, "-k"], env=env)
        subprocess.run([wineserver, "-w"], env=env)
        os.close(line_fd)
        os.close(controller)
        shutil.rmtree(private, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
