"""Runs the installed Orca as it is, with two changes to its launcher only, for a test session.

- Its debug file is opened line-buffered, so that what Orca speaks can be read while it runs
  (Orca opens it block-buffered, and a test would see its speech seconds late or at exit).
- It does not look for other Orca processes of this user: the launcher refuses to start while
  any process named "orca" runs, which would make parallel test sessions (each with buses of its
  own) fail each other; for the same reason it keeps its own process name.

Usage: run_orca.py ORCA-ARGUMENTS... (as for orca, --debug-file FILE among them)
"""

import builtins
import sys

LAUNCHER = "/usr/bin/orca"


def line_buffered_open(file, mode="r", *args, **kwargs):
    if "w" in mode and "b" not in mode:
        kwargs["buffering"] = 1
        args = args[1:] if args else args
    return builtins.open(file, mode, *args, **kwargs)


def main():
    with builtins.open(LAUNCHER, encoding="utf-8") as source:
        code = compile(source.read(), LAUNCHER, "exec")
    launcher = {"__name__": "orca_launcher", "__file__": LAUNCHER}
    exec(code, launcher)
    launcher["open"] = line_buffered_open
    launcher["otherOrcas"] = lambda: []
    launcher["setProcessName"] = lambda name: None
    sys.argv = [LAUNCHER] + sys.argv[1:]
    return launcher["main"]()


if __name__ == "__main__":
    sys.exit(main())
