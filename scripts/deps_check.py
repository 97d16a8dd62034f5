#!/usr/bin/python3
"""Finds the Debian packages whose files the build or the program used but scripts/deps does not install.

Used files: the system headers in the build's dependency files (ninja -t deps), the CMake files the
configure step read (the inputs of build.ninja), the shared libraries the built programs link (ldd)
and, when given, the files the program mapped at run time. Each file's owner (dpkg -S) must be in
scripts/deps' list or in the closure of its hard dependencies (apt-cache depends --recurse with
recommends and suggests left out).

    deps_check.py <build folder> [<file listing paths used at run time>]

Prints one line per missing package naming the file that needed it; exits 1 when there is any.
"""

import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)

# The folders Debian 12 keeps both under / and under /usr (merged /usr): a package may own either form.
MERGED = ("/bin/", "/sbin/", "/lib/", "/lib32/", "/lib64/", "/libx32/")


# --- Parsing (pure)

def listed_packages(deps_script):
    """The names in scripts/deps' packages=( … ) array."""
    match = re.search(r"^packages=\((.*?)^\)", deps_script, re.M | re.S)
    if not match:
        raise ValueError("scripts/deps has no packages=( … ) list")
    names = []
    for line in match.group(1).splitlines():
        names += line.split("#", 1)[0].split()
    return names


def merged_usr_forms(path):
    """The path and its other spelling under merged /usr."""
    for top in MERGED:
        if path.startswith(top):
            return [path, "/usr" + path]
        if path.startswith("/usr" + top):
            return [path, path[len("/usr"):]]
    return [path]


def closure(apt_cache_depends):
    """Package names of `apt-cache depends --recurse …`: the unindented lines, virtual ones unwrapped."""
    names = set()
    for line in apt_cache_depends.splitlines():
        if line and not line[0].isspace():
            names.add(line.strip().strip("<>").split(":", 1)[0])
    return names


def owners(dpkg_search):
    """{path: {package}} from `dpkg -S` output; diversions are skipped."""
    found = {}
    for line in dpkg_search.splitlines():
        if line.startswith("diversion by") or ": " not in line:
            continue
        packages, path = line.split(": ", 1)
        for p in packages.split(","):
            found.setdefault(path.strip(), set()).add(p.strip().split(":", 1)[0])
    return found


def ninja_deps(text, skip_under):
    """{header: object} for the absolute dependency paths outside the given folders."""
    used = {}
    target = None
    for line in text.splitlines():
        if not line.startswith(" "):
            target = line.split(":", 1)[0] if line.strip() else target
            continue
        path = line.strip()
        if path.startswith("/") and not any(path.startswith(d + "/") for d in skip_under):
            used.setdefault(path, target)
    return used


def ninja_query_inputs(text, skip_under):
    """The absolute input paths of `ninja -t query build.ninja` (the files CMake read)."""
    files = []
    section = None
    for line in text.splitlines():
        stripped = line.strip()
        if stripped.startswith("input:"):
            section = "input"
        elif stripped.endswith(":"):
            section = None
        elif section == "input":
            path = stripped.lstrip("|").strip()
            if path.startswith("/") and not any(path.startswith(d + "/") for d in skip_under):
                files.append(path)
    return files


def ldd_libraries(text, skip_under):
    """({library path}, [library names not found]) from ldd output; the build's own libraries (under
    one of skip_under) belong to no package and are left out."""
    found, missing = set(), []
    for line in text.splitlines():
        line = line.strip()
        if "=> not found" in line:
            missing.append(line.split()[0])
            continue
        m = re.match(r"(?:\S+ => )?(/\S+) \(0x[0-9a-f]+\)$", line)
        if m and not any(m.group(1).startswith(d + "/") for d in skip_under):
            found.add(m.group(1))
    return found, missing


def ldd_sections(text, programs):
    """[(program, its part of the output)] of `ldd` run on several programs (one needs no header)."""
    if len(programs) == 1:
        return [(programs[0], text)]
    sections, current, lines = [], None, []
    for line in text.splitlines():
        if not line[:1].isspace() and line.endswith(":") and line[:-1] in programs:
            if current:
                sections.append((current, "\n".join(lines)))
            current, lines = line[:-1], []
        else:
            lines.append(line)
    if current:
        sections.append((current, "\n".join(lines)))
    return sections


# --- The rule (pure)

def find_missing(used, owned_by, allowed, resolved=None):
    """Packages that own a used file but are not allowed.

    used: {path: why it was used}; owned_by: {path: {package}} for every form asked of dpkg;
    allowed: the listed packages and their hard dependencies; resolved: {path: real path}.
    Returns ({package: [(path, why)]}, [(path, why)] owned by no package).
    """
    resolved = resolved or {}
    missing, unowned = {}, []
    for path in sorted(used):
        forms = merged_usr_forms(path)
        real = resolved.get(path)
        if real and real != path:
            forms += merged_usr_forms(real)
        packages = set()
        for form in forms:
            packages |= owned_by.get(form, set())
        if not packages:
            unowned.append((path, used[path]))
        elif not packages & allowed:
            for p in sorted(packages):
                missing.setdefault(p, []).append((path, used[path]))
    return missing, unowned


def report(missing, unowned, not_found=()):
    lines = []
    for package in sorted(missing):
        files = missing[package]
        path, why = files[0]
        more = f" and {len(files) - 1} more" if len(files) > 1 else ""
        lines.append(f"missing package {package}: {path} ({why}){more}")
    for path, why in unowned:
        lines.append(f"no Debian package owns {path} ({why})")
    for name, why in not_found:
        lines.append(f"library {name} not found ({why})")
    return lines


# --- Gathering (runs the tools)

def run(args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw).stdout


def is_elf(path):
    try:
        with open(path, "rb") as f:
            return f.read(4) == b"\x7fELF"
    except OSError:
        return False


def gather(build, runtime_list):
    skip = [os.path.realpath(SOURCE), SOURCE, os.path.realpath(build), build]
    used = {}
    for path, target in ninja_deps(run(["ninja", "-C", build, "-t", "deps"]), skip).items():
        used.setdefault(path, "included by " + target)
    for path in ninja_query_inputs(run(["ninja", "-C", build, "-t", "query", "build.ninja"]), skip):
        used.setdefault(path, "read by the configure step")
    not_found = []
    bin_dir = os.path.join(build, "bin")
    programs = sorted(os.path.join(bin_dir, n) for n in os.listdir(bin_dir)) if os.path.isdir(bin_dir) else []
    programs = list(filter(is_elf, programs))
    for program, text in ldd_sections(run(["ldd"] + programs) if programs else "", programs):
        libraries, lost = ldd_libraries(text, skip)
        name = os.path.basename(program)
        for lib in libraries:
            used.setdefault(lib, "linked by " + name)
        not_found += [(lib, "linked by " + name) for lib in lost]
    if runtime_list:
        with open(runtime_list, encoding="utf-8") as f:
            for line in f:
                if line.startswith("/"):
                    used.setdefault(line.strip(), "loaded by kelvaro at run time")
    return used, not_found


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip().splitlines()[-3].strip(), file=sys.stderr)
        return 2
    build = os.path.abspath(argv[1])
    with open(os.path.join(SOURCE, "scripts", "deps"), encoding="utf-8") as f:
        listed = listed_packages(f.read())
    # apt's closure takes longest: it runs while the used files are gathered.
    apt = subprocess.Popen(["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests",
                            "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances"] + listed,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    used, not_found = gather(build, argv[2] if len(argv) == 3 else None)

    resolved = {p: os.path.realpath(p) for p in used}
    asked = sorted({f for p in used for f in merged_usr_forms(p) + merged_usr_forms(resolved[p])})
    owned_by = owners(run(["dpkg", "-S"] + asked))

    allowed = closure(apt.communicate()[0]) | set(listed)

    missing, unowned = find_missing(used, owned_by, allowed, resolved)
    lines = report(missing, unowned, not_found)
    for line in lines:
        print("check-deps: " + line)
    if lines:
        print("check-deps: add the packages to scripts/deps (hard dependencies only are installed)")
        return 1
    print(f"check-deps: {len(used)} files used, every owner installed by scripts/deps")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
