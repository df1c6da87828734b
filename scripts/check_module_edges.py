#!/usr/bin/env python3
"""Checks every #include of the tree against the table of allowed module edges.

The table below is the architecture in one place: a module may include its own headers and those
of the modules listed for it, nothing else. A module's tests may also include the shared test
support. Run from anywhere; exits non-zero and prints each offending line as file:line: text.

  scripts/check_module_edges.py [--root DIR]
  scripts/check_module_edges.py --self-test     plants back edges in a copy and expects them found
"""

import re
import shutil
import sys
import tempfile
from pathlib import Path

import tree_check

PLATFORM = ["platform/base", "platform/security", "platform/net", "platform/ui", "platform/device"]
PLATFORM_WITH_WEB = PLATFORM + ["platform/web"]
# The application's own layers, bottom up; every subsystem sees these and the web pages.
APP_LAYERS = ["app/records", "app/core", "app/stats", "app/uikit"]
APP_BELOW_SUBSYSTEMS = APP_LAYERS + ["app/web"]
# The subsystems in their order: each may include those before it. A screen that must open one of
# a later subsystem makes it by registered class name and hears back through a protocol of
# app/records. (The registration form, in account, is the city picker's delegate: catalogue
# comes first.)
SUBSYSTEMS = [
    "app/catalogue", "app/account", "app/photos", "app/inventory", "app/market", "app/saleforms",
    "app/publishing", "app/buying", "app/leads", "app/shop", "app/distribution", "app/services",
]
TEST_SUPPORT = ["tests/support/base", "tests/support/net", "tests/support/ui"]

ALLOWED = {
    "platform/base": [],
    "platform/security": ["platform/base"],
    "platform/net": ["platform/base", "platform/security"],
    "platform/ui": ["platform/base"],
    "platform/web": ["platform/base", "platform/security", "platform/net", "platform/ui"],
    "platform/device": ["platform/base", "platform/net", "platform/ui"],
    "tests/support/base": ["platform/base"],
    "tests/support/net": ["platform/base", "platform/security", "platform/net",
                          "tests/support/base"],
    "tests/support/ui": PLATFORM + ["tests/support/base"],
    "app/records": ["platform/base"],
    "app/core": ["app/records"] + PLATFORM,
    "app/stats": ["app/records", "app/core"] + PLATFORM,
    "app/uikit": ["app/records", "app/core", "app/stats"] + PLATFORM,
    # The web pages: with the edit form's price band (below), the only application module besides
    # the shell that sees the web view.
    "app/web": APP_LAYERS + PLATFORM_WITH_WEB,
    **{subsystem: APP_BELOW_SUBSYSTEMS + SUBSYSTEMS[:order] + PLATFORM
       for order, subsystem in enumerate(SUBSYSTEMS)},
    # The edit form shows the reference prices as an HTML fragment in a bare web view.
    "app/saleforms": APP_BELOW_SUBSYSTEMS + SUBSYSTEMS[:SUBSYSTEMS.index("app/saleforms")]
    + PLATFORM_WITH_WEB,
    "app/shell": APP_BELOW_SUBSYSTEMS + SUBSYSTEMS + PLATFORM_WITH_WEB,
    # The sandbox server knows nothing of the application: it checks requests from the platform's
    # rules, written again, so that a signing fault in the application cannot hide.
    "sim/server": [],
    "sim": ["sim/server", "app/shell"] + APP_BELOW_SUBSYSTEMS + SUBSYSTEMS + PLATFORM_WITH_WEB
    + TEST_SUPPORT,
    # The market walks filter definitions, the sale forms their step editor's page messages and
    # the sync its outside sites' pages, all of which come from outside.
    "tests/fuzz": APP_BELOW_SUBSYSTEMS + ["app/market", "app/saleforms", "app/distribution"]
    + PLATFORM_WITH_WEB + TEST_SUPPORT,
    "bench": None,  # benchmarks measure anything
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = ("*.h", "*.cpp", "*.hpp", "*.cc")


def module_of(path):
    """The module a repository path belongs to: the longest table entry that contains it."""
    best = None
    for module in ALLOWED:
        if path == module or path.startswith(module + "/"):
            if best is None or len(module) > len(best):
                best = module
    return best


def is_test_file(path, module):
    return "/tests/" in path[len(module):] + "/" and not module.startswith("tests/")


def check(root):
    problems = []
    for folder in ("platform", "app", "tests", "bench", "sim"):
        base = root / folder
        if not base.is_dir():
            continue
        for pattern in SOURCES:
            for file in sorted(base.rglob(pattern)):
                relative = file.relative_to(root).as_posix()
                source = module_of(relative)
                if source is None or ALLOWED[source] is None:
                    continue
                allowed = set(ALLOWED[source]) | {source}
                if is_test_file(relative, source):
                    allowed |= set(TEST_SUPPORT)
                for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target = module_of(match.group(1))
                    if target is not None and target not in allowed:
                        problems.append(f"{relative}:{number}: {line.strip()}  "
                                        f"({source} may not include {target})")
    return problems


# Planted in a clean copy of the tree: a lower layer reaching the shell and a subsystem reaching
# one after it are caught; a subsystem reaching one before it is not.
PLANTED = {
    "app/core/util/PlantedBackEdge.cpp":
        '#include "app/core/util/OMG.h"\n#include "app/shell/AppDelegate.h"\n',
    "app/catalogue/PlantedBackEdge.cpp":
        '#include "app/catalogue/TQCityModel.h"\n#include "app/inventory/TQCarStatusListView.h"\n',
    "app/inventory/PlantedForwardEdge.cpp": '#include "app/catalogue/TQCityModel.h"\n',
}
EXPECTED = [
    'app/catalogue/PlantedBackEdge.cpp:2: #include "app/inventory/TQCarStatusListView.h"',
    'app/core/util/PlantedBackEdge.cpp:2: #include "app/shell/AppDelegate.h"',
]


def self_test(root):
    with tempfile.TemporaryDirectory() as scratch:
        copy = Path(scratch)
        for folder in ("platform", "app"):
            shutil.copytree(root / folder, copy / folder,
                            ignore=shutil.ignore_patterns("build", "*.png", "*.db", "*.sqlite"))
        if check(copy):
            print("self-test: the tree is not clean to begin with", file=sys.stderr)
            return 1
        for path, text in PLANTED.items():
            (copy / path).write_text(text)
        problems = sorted(check(copy))
        if len(problems) == len(EXPECTED) and all(
                problem.startswith(expected) for problem, expected in zip(problems, EXPECTED)):
            print("self-test: the planted back edges were found, the forward edge passed")
            return 0
        print("self-test: expected a problem at each planted back edge, got:", *problems,
              sep="\n  ", file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(tree_check.run(
        __doc__, check, self_test, "module edges: every include follows the table",
        lambda count: f"{count} include(s) against the module table in {__file__}"))
