#!/usr/bin/env python3
"""Compiler launcher that runs a GCC compile command of the build with clang instead.

The test programs are compiled without optimisation, where clang generates code in about half
GCC's time (a test group: 14 s against 29 s), while the modules under test stay GCC's. Both
compilers follow the same C++ ABI over the same standard library, so their objects link together.
Set on a target as its CXX_COMPILER_LAUNCHER; Ninja then runs

  scripts/compile_with_clang.py --compiler CLANG GCC ARGUMENTS...

GCC's own options are dropped. A precompiled header is made from the header itself, where CMake
has GCC compile a file that includes it, and written where GCC's would be: clang finds it there
from the users' `-include` as GCC does.
"""

import os
import sys

from check_clang_syntax import gcc_only


def clang_arguments(arguments):
    arguments = [argument for argument in arguments if not gcc_only(argument)]
    if "c++-header" not in arguments:
        return arguments
    # CMake's command for GCC: -x c++-header -include HEADER -o HEADER.gch -c HEADER.cxx, where
    # HEADER.cxx is empty. Clang would read the -include as a use of the header being made.
    include = arguments.index("-include")
    compile = arguments.index("-c")
    header = arguments[include + 1]
    rest = [argument for index, argument in enumerate(arguments)
            if index not in (include, include + 1, compile, compile + 1)]
    # The header's templates are instantiated once in it rather than in every group. Warnings in
    # the libraries it holds are not ours: GCC's system_header pragma means that, and clang
    # ignores it in the file it precompiles.
    return [*rest, "-fpch-instantiate-templates", "-w", header]


def main():
    if len(sys.argv) < 4 or sys.argv[1] != "--compiler":
        sys.exit(__doc__)
    compiler = sys.argv[2]
    os.execvp(compiler, [compiler, *clang_arguments(sys.argv[4:])])


if __name__ == "__main__":
    main()
