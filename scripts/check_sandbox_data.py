#!/usr/bin/env python3
"""Checks that the sandbox's data is what its script writes, and writes the same again.

Runs scripts/make_sandbox_data.py (records only) twice with one seed and compares the files byte
for byte, with each other and with the committed resources/sandbox/data/; then once more with a
module planted before the others that draws from its own generator, and expects every other file
as it was. Exits non-zero naming the files that differ.

  scripts/check_sandbox_data.py
"""
import contextlib
import io
import pathlib
import sys
import tempfile
import types

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_sandbox_data as generator  # noqa: E402

COMMITTED = generator.SANDBOX / "data"


def run(folder):
    sys.argv = ["make_sandbox_data.py", "--skip-photos", "--data", str(folder)]
    with contextlib.redirect_stdout(io.StringIO()):
        generator.main()
    return {path.name: path.read_bytes() for path in sorted(folder.glob("*.json"))}


def differences(first, second, label):
    names = sorted(set(first) | set(second))
    return [f"{name}: {label}" for name in names if first.get(name) != second.get(name)]


def planted(rng, drawn):
    """Draws much, and reads what came before, as a real module would."""
    return {"records": [{"n": rng.random(), "cars": len(drawn["cars"])} for _ in range(50)]}


def main():
    problems = []
    with tempfile.TemporaryDirectory() as temporary:
        root = pathlib.Path(temporary)
        first, second = run(root / "first"), run(root / "second")
        problems += differences(first, second, "two runs with one seed differ")
        committed = {path.name: path.read_bytes() for path in COMMITTED.glob("*.json")}
        problems += differences(committed, first, "the committed file is not what the script writes")
        sys.modules["sandbox.planted"] = types.SimpleNamespace(generate=planted)
        generator.SUBSYSTEMS = ("planted",) + generator.SUBSYSTEMS
        third = run(root / "third")
        if "planted-records.json" not in third:
            problems.append("the planted module wrote nothing")
        third.pop("planted-records.json", None)
        problems += differences(first, third, "a module added before it changed it")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
