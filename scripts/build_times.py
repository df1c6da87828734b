#!/usr/bin/env python3
"""Prints the wall time of the latest build in a build folder and its longest steps.

Read from the folder's .ninja_log, which keeps every step of earlier builds too: the latest build
is the run of entries at the log's end. Ninja appends a step when it ends, with its start and end
in milliseconds since its own start, so the end times only fall back where a new build began.

  scripts/build_times.py [BUILD_DIR] [--steps N]   e.g. scripts/build_times.py build/default
  scripts/build_times.py --self-test               checks the reading on logs written here
"""

import argparse
import sys
from pathlib import Path


def latest_build(log_text):
    """The steps of the latest build as (start ms, end ms, outputs), one per step: a step of
    several outputs writes a line for each, with the same times and command hash."""
    steps = {}
    last_end = None
    for line in log_text.splitlines():
        if line.startswith("#") or not line.strip():
            continue
        fields = line.split("\t")
        if len(fields) < 5:
            continue
        start, end, output, command_hash = int(fields[0]), int(fields[1]), fields[3], fields[4]
        if last_end is not None and end < last_end:
            steps = {}
        last_end = end
        steps.setdefault((start, end, command_hash), []).append(output)
    return [(start, end, outputs) for (start, end, _), outputs in steps.items()]


def duration(ms):
    seconds = round(ms / 1000)
    return f"{seconds // 60} min {seconds % 60:02d} s" if seconds >= 60 else f"{ms / 1000:.1f} s"


def summary(steps, longest):
    if not steps:
        return ["build: no step ran"]
    wall = max(end for _, end, _ in steps) - min(start for start, _, _ in steps)
    busy = sum(end - start for start, end, _ in steps)
    count = f"{len(steps)} step" + ("s" if len(steps) > 1 else "")
    lines = [f"build: {duration(wall)} wall, {count}, {duration(busy)} of steps "
             f"(on average {busy / wall if wall else 0:.1f} at once); the longest:"]
    for start, end, outputs in sorted(steps, key=lambda step: step[0] - step[1])[:longest]:
        lines.append(f"  {(end - start) / 1000:7.1f} s  {outputs[0]}")
    return lines


def self_test():
    # An earlier build, then the latest: a quick step whose end comes before the earlier build's
    # last end starts the latest build; a step of two outputs counts once.
    log = "\n".join([
        "# ninja log v5",
        "0\t9000\t0\told/a.o\taaaa",
        "100\t12000\t0\told/b.o\tbbbb",
        "5\t40\t0\tbuild.ninja\tcccc",
        "40\t3040\t0\tapp/x.o\tdddd",
        "50\t5050\t0\tapp/y.o\teeee",
        "5050\t5300\t0\tapp/prog\tffff",
        "5050\t5300\t0\tapp/prog.map\tffff",
        "",
    ])
    steps = latest_build(log)
    lines = summary(steps, longest=2)
    expected = ["build: 5.3 s wall, 4 steps, 8.3 s of steps (on average 1.6 at once); the longest:",
                "      5.0 s  app/y.o", "      3.0 s  app/x.o"]
    if lines == expected:
        print("self-test: the latest build was told from the earlier one")
        return 0
    print("self-test: expected", *expected, "got", *lines, sep="\n  ", file=sys.stderr)
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build_dir", nargs="?", type=Path, default=Path("build/default"))
    parser.add_argument("--steps", type=int, default=10)
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    log = args.build_dir / ".ninja_log"
    if not log.exists():
        print(f"build: no {log}", file=sys.stderr)
        return 1
    print("\n".join(summary(latest_build(log.read_text()), args.steps)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
