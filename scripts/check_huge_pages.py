#!/usr/bin/env python3
"""Checks that the preload the compilers run with (scripts/huge_pages_preload.c) advises huge
pages for a large anonymous mapping and leaves small ones and files alone.

Run it with the preload loaded: LD_PRELOAD=build/<preset>/huge_pages_preload.so. Exits 77
(skipped) where the kernel has no transparent huge pages to advise.
"""

import ctypes
import mmap
import os
import sys
import tempfile

SKIPPED = 77


def advised(mapping):
    """Whether the mapping's area carries the kernel's huge page advice ("hg")."""
    address = ctypes.addressof(ctypes.c_char.from_buffer(mapping))
    with open("/proc/self/smaps") as smaps:
        inside = False
        for line in smaps:
            fields = line.split()
            if "-" in fields[0] and len(fields) >= 5:
                start, end = (int(part, 16) for part in fields[0].split("-"))
                inside = start <= address < end
            elif inside and fields[0] == "VmFlags:":
                return "hg" in fields[1:]
    sys.exit(f"no area of /proc/self/smaps holds the mapping at {address:#x}")


def main():
    if not os.path.isdir("/sys/kernel/mm/transparent_hugepage"):
        print("this kernel has no transparent huge pages")
        return SKIPPED
    if "huge_pages_preload" not in os.environ.get("LD_PRELOAD", ""):
        sys.exit("run with LD_PRELOAD naming huge_pages_preload.so")
    large = mmap.mmap(-1, 8 << 20)
    small = mmap.mmap(-1, 64 << 10)
    with tempfile.TemporaryFile() as file:
        file.truncate(8 << 20)
        mapped_file = mmap.mmap(file.fileno(), 8 << 20)
        failures = [name for name, mapping, expected in [
            ("an anonymous mapping of 8 MB", large, True),
            ("an anonymous mapping of 64 KB", small, False),
            ("a file mapped over 8 MB", mapped_file, False),
        ] if advised(mapping) != expected]
        mapped_file.close()
    for failure in failures:
        print(f"{failure}: advised wrongly", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
