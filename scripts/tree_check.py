"""The command line the tree checks share: --root DIR (the repository by default) and --self-test.

A check answers a list of problems, printed to standard error with a summary line; a self-test
answers the exit code itself.
"""

import argparse
import sys
from pathlib import Path


def run(doc, check, self_test, passed, failed):
    """Runs `check` (or `self_test`) on the tree; `passed` is printed when there is no problem,
    `failed(count)` after the problems."""
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--root", type=Path, default=Path(__file__).resolve().parent.parent)
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test(args.root)
    problems = check(args.root)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(failed(len(problems)), file=sys.stderr)
        return 1
    print(passed)
    return 0
