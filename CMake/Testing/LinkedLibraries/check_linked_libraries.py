#!/usr/bin/python3.11
"""Checks how the built libraries are linked (CMake/TarnelLinking.cmake).

Usage: check_linked_libraries.py <shared object>...
       check_linked_libraries.py --loads-first <program> <library>...
       check_linked_libraries.py --run-paths <program, shared object or folder>...

For every shared object named:
- no call goes through a PLT slot to a function the object defines itself:
  calls inside a library are bound when it is linked, not by the dynamic
  linker at run time;
- the inline members that VTK's type macro writes into every class (IsA,
  GetClassNameInternal, NewInstanceInternal) are not exported for the classes
  the object defines: inline functions stay local to each library.
With --loads-first (Applications/Tarnel/CMakeLists.txt): the program's first
dependencies are the libraries named, in that order (each a library file,
whose SONAME is what the program records, or a -l:<file> option, recorded as
that file name).
With --run-paths: every entry of each object's run path (RUNPATH or RPATH)
is an absolute folder or starts with $ORIGIN; an empty or relative entry
would make the dynamic linker look for libraries in the current folder. A
folder stands for every ELF file below it.
Prints what it finds wrong and exits non-zero if anything is.
"""
import os
import re
import subprocess
import sys

SANITIZER_RUNTIME = re.compile(r"^lib(a|ub|l|t)san\.so\.")
INLINE_TYPE_MEMBERS = re.compile(r"::(IsA\(char const\*\)|GetClassNameInternal\(\) const|NewInstanceInternal\(\) const)$")


def readelf(*arguments):
    return subprocess.run(["readelf", "-W"] + list(arguments), check=True, capture_output=True,
                          text=True).stdout


def plt_slots_to_own_functions(path):
    """The symbols of the object's PLT relocations that the object defines
    (a non-zero symbol value)."""
    own = []
    for line in readelf("-r", path).splitlines():
        fields = line.split()
        if len(fields) >= 5 and fields[2] == "R_X86_64_JUMP_SLOT" and int(fields[3], 16) != 0:
            own.append(fields[4])
    return own


def exported_inline_type_members(path):
    """The demangled names of the defined, exported VTK type-macro members."""
    found = []
    for line in readelf("-C", "--dyn-syms", path).splitlines():
        fields = line.split(None, 7)
        if len(fields) < 8 or not fields[0].endswith(":"):
            continue
        kind, visibility, section, name = fields[3], fields[5], fields[6], fields[7]
        if kind == "FUNC" and visibility == "DEFAULT" and section != "UND" and INLINE_TYPE_MEMBERS.search(name):
            found.append(name)
    return found


def dynamic_entries(path, tag):
    """The values of the object's dynamic entries of one kind, in order."""
    found = []
    for line in readelf("-d", path).splitlines():
        if "(%s)" % tag in line and "[" in line:
            found.append(line[line.index("[") + 1:line.rindex("]")])
    return found


def recorded_name(library):
    """What a program linked with library records as its dependency: the
    SONAME of a file, or the file name of a -l:<file>."""
    if library.startswith("-l:"):
        return library[3:]
    sonames = dynamic_entries(library, "SONAME")
    return sonames[0] if sonames else library


def check_loads_first(program, libraries):
    needed = dynamic_entries(program, "NEEDED")
    # A sanitizer's run-time is put before everything by the compiler in the
    # sanitized build, as it must be.
    while needed and SANITIZER_RUNTIME.match(needed[0]):
        needed.pop(0)
    for index, library in enumerate(libraries):
        expected = recorded_name(library)
        actual = needed[index] if index < len(needed) else None
        if actual != expected:
            print("%s: dependency %d is %s, expected %s" % (program, index + 1, actual, expected))
            return 1
    print("%s: its first %d dependencies are the libraries it loads first" % (program, len(libraries)))
    return 0


def elf_files(paths):
    """The files named and the ELF files below the folders named."""
    for path in paths:
        if not os.path.isdir(path):
            yield path
            continue
        for folder, _, names in os.walk(path):
            for name in sorted(names):
                candidate = os.path.join(folder, name)
                if os.path.isfile(candidate) and not os.path.islink(candidate):
                    with open(candidate, "rb") as f:
                        if f.read(4) == b"\x7fELF":
                            yield candidate


def check_run_paths(paths):
    failures = 0
    checked = 0
    for path in elf_files(paths):
        checked += 1
        entries = [entry for tag in ("RUNPATH", "RPATH") for value in dynamic_entries(path, tag)
                   for entry in value.split(":")]
        unsafe = [entry for entry in entries if not entry.startswith(("/", "$ORIGIN", "${ORIGIN}"))]
        if unsafe:
            failures += 1
            print("%s: run path entries searched from the current folder: %r" % (path, unsafe))
    print("%d objects checked, %d with a run path searched from the current folder" % (checked, failures))
    return 1 if failures else 0


def main(paths):
    if paths[:1] == ["--loads-first"] and len(paths) > 2:
        return check_loads_first(paths[1], paths[2:])
    if paths[:1] == ["--run-paths"] and len(paths) > 1:
        return check_run_paths(paths[1:])
    if not paths:
        raise SystemExit(__doc__)
    failures = 0
    for path in paths:
        slots = plt_slots_to_own_functions(path)
        inline = exported_inline_type_members(path)
        if slots:
            failures += 1
            print("%s: %d calls to its own functions go through the PLT, e.g. %s" % (path, len(slots), slots[0]))
        if inline:
            failures += 1
            print("%s: exports %d inline members, e.g. %s" % (path, len(inline), inline[0]))
        if not slots and not inline:
            print("%s: linked as intended" % path)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
