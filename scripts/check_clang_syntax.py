#!/usr/bin/env python3
"""Checks that clang accepts the modules, programs and fuzz entry points a clang build compiles.

The fuzz preset builds with clang; every other preset with GCC, which accepts some C++ that clang
of the same Debian release rejects (a lambda capturing a structured binding, for one). So each of
the build's compiled groups and single sources, apart from the test programs' and the
benchmarks', goes through clang's syntax check with the build's own flags: no code is generated,
which makes it a fraction of a compile. The modules are read as one file per job, and a clash of
two modules' file-local names there is reported too. With --for, only what building that target
compiles is checked: the fuzz preset builds its fuzz programs, which read a subset of the modules,
and the replay program of a test build reads the same. Reads compile_commands.json of the build
folder; run after the build.

  scripts/check_clang_syntax.py [--build DIR] [--for TARGET] [--compiler CLANG] [--jobs N]
  scripts/check_clang_syntax.py --self-test ...   plants a construct only GCC accepts, and a
                                                  file-local name in two modules, and expects
                                                  both found
"""

import argparse
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
from collections import Counter
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# Test programs are built by GCC alone; the fuzz entry points' replay is the exception, since its
# sources are the fuzz preset's own.
TEST_PROGRAM = re.compile(r"/CMakeFiles/(?!fuzz_replay\.dir/)[^/]+_tests\.dir/")
# Benchmarks are built by GCC alone (the bench preset; the fuzz preset leaves them out): their
# check took about 40 % of the whole, for code no clang build compiles.
BENCHMARK_OBJECT = re.compile(r"^bench/")
# The owners of the precompiled headers compile nothing of ours.
PCH_OWNER = re.compile(r"/(qv_\w+_pch\.cpp|cmake_pch\.hxx\.cxx)$")
# GCC's options of the build that clang does not know (each a single argument; --param's value is
# joined with "="). scripts/compile_with_clang.py drops them too.
GCC_ONLY = ("-Wno-subobject-linkage", "-Winvalid-pch", "--param")


def gcc_only(argument):
    return argument.startswith(GCC_ONLY)


# What makes an object rather than a check, with the number of arguments each takes. The
# optimisation level and NDEBUG go too, so that the check reads the code as the fuzz preset's
# debug build does, assertions included.
DROPPED = {"-c": 0, "-o": 1, "-MD": 0, "-MF": 1, "-MT": 1, "-DNDEBUG": 0}


def arguments_of(entry):
    return entry.get("arguments") or shlex.split(entry["command"])


def object_of(entry):
    arguments = arguments_of(entry)
    return arguments[arguments.index("-o") + 1] if "-o" in arguments else ""


def objects_built_for(build, target):
    """The objects Ninja compiles to build `target`, its libraries' included."""
    commands = subprocess.run(["ninja", "-C", str(build), "-t", "commands", target],
                              check=True, capture_output=True, text=True).stdout
    return set(re.findall(r" -o (\S+\.o) ", commands))


def checked_entries(database, objects=None):
    return [entry for entry in database
            if not TEST_PROGRAM.search(entry["file"]) and not PCH_OWNER.search(entry["file"])
            and not BENCHMARK_OBJECT.search(object_of(entry))
            and (objects is None or object_of(entry) in objects)]


def clang_command(entry, compiler):
    """The entry's compile command as a syntax check by `compiler`, and the precompiled header
    the build forced on it (None without)."""
    arguments = arguments_of(entry)
    command = [compiler]
    header = None
    index = 1
    while index < len(arguments):
        argument = arguments[index]
        if argument in DROPPED or gcc_only(argument):
            index += 1 + DROPPED.get(argument, 0)
            continue
        # GCC's precompiled header beside it would be read by clang as its own and rejected; the
        # check makes clang's own of the same header.
        if argument == "-include" and arguments[index + 1].endswith("cmake_pch.hxx"):
            header = arguments[index + 1]
            index += 2
            continue
        if argument == "-D" and arguments[index + 1] == "NDEBUG":
            index += 2
            continue
        if not argument.startswith(("-O", "-g")):
            command.append(argument)
        index += 1
    return command + ["-fsyntax-only", "-w"], header


def header_options(command, source):
    """What a precompiled header must share with its users: the command but for the source, the
    include folders and the check's own options."""
    options = []
    index = 1
    while index < len(command):
        argument = command[index]
        if argument in ("-I", "-isystem"):
            index += 2
            continue
        if argument != source and not argument.startswith("-I"):
            options.append(argument)
        index += 1
    return tuple(option for option in options if option not in ("-fsyntax-only", "-w"))


def run(command, directory):
    result = subprocess.run(command, cwd=directory, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    return result.stdout if result.returncode else ""


UNITY_GROUP = re.compile(r"/CMakeFiles/([^/]+)\.dir/Unity/")


def read_as_one(members, file, modules=False):
    """An entry that reads `members` as one file: the first one's command, with every include
    folder and definition of them all. `modules`: they are several targets' (see shared_reads)."""
    file.write_text("".join(f'#include "{member["file"]}"\n' for member in members))
    first = members[0]
    shared = []
    for member in members:
        for option in split_options(arguments_of(member))[0]:
            if option not in shared:
                shared.append(option)
    arguments = arguments_of(first)
    rest = [str(file) if a == first["file"] else a for a in split_options(arguments)[1]]
    return {"directory": first["directory"], "file": str(file),
            "arguments": [rest[0], *[a for option in shared for a in option], *rest[1:]],
            "members": members, "modules": modules}


def split_options(arguments):
    """The include folders and definitions, each a tuple of its arguments, and the rest."""
    chosen, rest = [], []
    index = 0
    while index < len(arguments):
        argument = arguments[index]
        if argument in ("-I", "-isystem", "-D"):
            chosen.append((argument, arguments[index + 1]))
            index += 2
            continue
        if argument.startswith(("-I", "-D")):
            chosen.append((argument,))
        else:
            rest.append(argument)
        index += 1
    return chosen, rest


def whole_targets(entries, scratch):
    """The entries with each target's compiled groups read as one file: a group's check spent
    about half its time on what every group of the target parses and instantiates again. Such a
    file keeps its groups as `members`, checked one by one when it fails, since file-local names
    need only be unique within a group."""
    groups = {}
    for entry in entries:
        match = UNITY_GROUP.search(entry["file"])
        groups.setdefault(match.group(1) if match else entry["file"], []).append(entry)
    whole = []
    for name, members in groups.items():
        if len(members) == 1:
            whole.append(members[0])
        else:
            whole.append(read_as_one(members, Path(scratch) / f"{name}.cxx"))
    return whole


def sources_of(entry):
    """The sources an entry reads itself (its headers aside)."""
    if "members" in entry:
        return [source for member in entry["members"] for source in sources_of(member)]
    if UNITY_GROUP.search(entry["file"]):
        return re.findall(r'#include "([^"]+)"', Path(entry["file"]).read_text())
    return [entry["file"]]


def weight(entry):
    return sum(Path(source).stat().st_size for source in sources_of(entry))


def defined_names(entry):
    return {option[-1].removeprefix("-D").split("=")[0]: option
            for option in split_options(arguments_of(entry))[0]
            if option[0].startswith("-D")}


def shared_reads(targets, scratch, parts, compiler):
    """The targets read as `parts` files of about equal size, where their options allow: the
    modules share most of what they parse and instantiate, and the fuzz programs' modules read
    as one took about half the time they took one by one. Targets are taken in the build's order and split
    where their options differ but for folders and definitions, or where a definition would
    change; a source the build compiles alone stays alone, and so does a target that compiles a
    source another has read (a program made of a module's files). So file-local names must be
    unique across the modules, as within a target's group."""
    pools, alone, read = [], [], set()
    for entry in targets:
        sources = set(sources_of(entry))
        if ("members" not in entry and not UNITY_GROUP.search(entry["file"])) or sources & read:
            alone.append(entry)
            continue
        read |= sources
        command, header = clang_command(entry, compiler)
        options = [header, *(option for option in split_options(command)[1]
                             if option != entry["file"])]
        names = defined_names(entry)
        pool = pools[-1] if pools else None
        if pool and pool["options"] == options and all(
                pool["names"].get(name, option) == option for name, option in names.items()):
            pool["entries"].append(entry)
            pool["names"].update(names)
        else:
            pools.append({"options": options, "names": names, "entries": [entry]})
    total = sum(weight(entry) for pool in pools for entry in pool["entries"])
    reads = []
    for pool in pools:
        chunk, size = [], 0
        for entry in pool["entries"]:
            chunk.append(entry)
            size += weight(entry)
            if size >= total / parts:
                reads.append(chunk)
                chunk, size = [], 0
        if chunk:
            reads.append(chunk)
    return [chunk[0] if len(chunk) == 1 else
            read_as_one(chunk, Path(scratch) / f"modules_{number}.cxx", modules=True)
            for number, chunk in enumerate(reads)] + alone


CLASH = ("file-local names of different modules clash where the check reads them as one file "
         "(each is accepted alone); give one of them a name of its own:\n")


def check(entries, compiler, jobs):
    """The files clang rejects, each with its complaints. A header the build precompiles is
    precompiled here too for each set of options several reads share: parsing it was about a
    third of a group's check, and making it costs about two. The header's own templates are
    instantiated once in it rather than in every check (half of a small module's check)."""
    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(jobs) as pool:
        def command_and_key(entry):
            command, header = clang_command(entry, compiler)
            return command, (header, header_options(command, entry["file"])) if header else None

        checks = []
        users = Counter()
        for entry in shared_reads(whole_targets(entries, scratch), scratch, jobs, compiler):
            command, key = command_and_key(entry)
            users[key] += 1
            checks.append((entry, command, key))
        shared = [key for key, count in users.items() if key and count >= 3]
        precompiled = {key: str(Path(scratch) / f"{number}.pch")
                       for number, key in enumerate(shared)}
        directory = entries[0]["directory"]
        for (header, _), output in zip(shared, pool.map(
                lambda key: run([compiler, *key[1], "-w", "-fpch-instantiate-templates", "-x",
                                 "c++-header", key[0], "-o", precompiled[key]], directory),
                shared)):
            if output:
                return [(header, output)]

        def syntax_check(entry, command, key):
            if key in precompiled:
                command = [command[0], "-include-pch", precompiled[key], *command[1:]]
            output = run(command, entry["directory"])
            if not output or "members" not in entry:
                return [(entry["file"], output)] if output else []
            problems = [problem for member in entry["members"]
                        for problem in syntax_check(member, *command_and_key(member))]
            if not problems and entry.get("modules"):
                return [(entry["file"], CLASH + output)]
            return problems

        return [problem for problems in pool.map(lambda item: syntax_check(*item), checks)
                for problem in problems]


# Accepted by GCC 12, rejected by clang 14: a structured binding named in a lambda's captures.
PLANTED = """
#include <utility>
int plantedSum() {
  int sum = 0;
  for (const auto& [key, value] : {std::pair{1, 2}, std::pair{3, 4}}) {
    sum += [key, value] { return key * value; }();
  }
  return sum;
}
"""


# A file-local name as two modules' files might each define it.
PLANTED_LOCAL = """
namespace {
constexpr int kPlantedLocal = 1;
}
int plantedLocalUse() { return kPlantedLocal; }
"""


def planted_group(members, scratch, name, text):
    """A compiled group of the members' target that holds a planted file."""
    target = UNITY_GROUP.search(members[0]["file"]).group(1)
    planted = Path(scratch) / target / f"{name}.cpp"
    group = Path(scratch) / target / "CMakeFiles" / f"{target}.dir" / "Unity" / f"unity_{name}.cxx"
    group.parent.mkdir(parents=True)
    planted.write_text(text)
    group.write_text(f'#include "{planted}"\n')
    arguments = arguments_of(members[0])
    return {"directory": members[0]["directory"], "file": str(group),
            "arguments": [str(group) if a == members[0]["file"] else a for a in arguments]}


def self_test(database, objects, compiler):
    """Adds a group holding the planted capture to the checked target of the fewest sources
    compiled in groups, which then has several, as a unity build would, and expects that group
    alone reported (the smallest keeps the self-test short: the check reads every group of it
    twice). Then checks a group of each of two modules, alone, that define the same file-local
    name, and expects the clash reported."""
    entries = checked_entries(database, objects)
    sources = Counter()
    for entry in entries:
        if match := UNITY_GROUP.search(entry["file"]):
            sources[match.group(1)] += weight(entry)
    smallest = sorted((target for target in sources if target.startswith(("platform_", "app_"))),
                      key=sources.get)[:2]
    members = {target: [entry for entry in entries
                        if f"/CMakeFiles/{target}.dir/Unity/" in entry["file"]]
               for target in smallest}
    target = smallest[0]
    with tempfile.TemporaryDirectory() as scratch:
        group = planted_group(members[target], scratch, "planted_capture", PLANTED)
        problems = check(members[target] + [group], compiler, 2)
        # The build's own compiler accepts it, so only the check can find it.
        build_compiler = subprocess.run(
            [arguments_of(group)[0], "-std=c++20", "-fsyntax-only", "-x", "c++",
             str(Path(scratch) / target / "planted_capture.cpp")],
            capture_output=True, text=True)
        with tempfile.TemporaryDirectory() as second:
            clash = check([planted_group(members[name], second, "planted_local", PLANTED_LOCAL)
                           for name in smallest], compiler, 1)
    if build_compiler.returncode != 0:
        print("self-test: the build's compiler rejects the planted file too:",
              build_compiler.stderr, file=sys.stderr)
        return 1
    if not ([file for file, _ in problems] == [group["file"]]
            and "planted_capture.cpp:6" in problems[0][1]):
        print("self-test: expected an error at planted_capture.cpp:6 alone, got:",
              *(f"{file}:\n{output}" for file, output in problems), sep="\n", file=sys.stderr)
        return 1
    if not (len(clash) == 1 and clash[0][1].startswith(CLASH) and "kPlantedLocal" in clash[0][1]):
        print("self-test: expected the clash of kPlantedLocal reported, got:",
              *(f"{file}:\n{output}" for file, output in clash), sep="\n", file=sys.stderr)
        return 1
    print(f"self-test: the planted capture was found among the groups of {target}, and the name "
          f"planted in both {' and '.join(smallest)} was reported as a clash")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=Path("build/default"))
    parser.add_argument("--for", dest="target", help="check only what building TARGET compiles")
    parser.add_argument("--compiler", default="clang++-14")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    database = json.loads((args.build / "compile_commands.json").read_text())
    objects = objects_built_for(args.build, args.target) if args.target else None
    if args.self_test:
        return self_test(database, objects, args.compiler)
    entries = checked_entries(database, objects)
    problems = check(entries, args.compiler, args.jobs)
    for file, output in problems:
        print(f"{file}:\n{output}", file=sys.stderr)
    if problems:
        print(f"{args.compiler} rejects {len(problems)} of the folders and files above",
              file=sys.stderr)
        return 1
    print(f"{args.compiler} accepts all {len(entries)} compiled groups")
    return 0


if __name__ == "__main__":
    sys.exit(main())
