#!/usr/bin/env python3
"""How much text the compiler reads for each of the game's own units.

Every product unit (engine/, services/, platform/, game/, app/; not tests, benchmarks, fuzz targets
or tools) listed in a build folder's compile_commands.json is run through the preprocessor, once
with line markers (`-E`) and once without (`-E -P`). Printed: the median and mean of both, the
heaviest units, the headers that bring the most lines into the build (a header's own lines and
everything it includes, counted once per unit that reaches it), and the units that reach the JSON
library.

    tools/unit-weight.py [--build build] [--jobs 4] [--top 25] [--who HEADER]

--who lists the files that first include a header (e.g. --who engine/core/Math.h, --who
'<filesystem>' as printed), counted over the units that reach it.

The build folder must have been configured file by file (-DORBFUSE_UNITY=OFF; CMake writes
compile_commands.json there): a batch build's database lists the batches, not the units.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import statistics
import subprocess
import sys

PRODUCT_DIRS = ("engine/", "services/", "platform/", "game/", "app/")
JSON_HEADER = "nlohmann/json.hpp"
MARKER = re.compile(rb'^# (\d+) "([^"]*)"((?: \d)*)$')


def preprocess_command(entry, plain):
    """The unit's own compile command, asked for preprocessed text on standard output."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    out, skip = [], False
    for arg in args:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif arg in ("-c", "-MD", "-MMD") or arg.startswith("-o"):
            continue
        else:
            out.append(arg)
    out += ["-E", "-P"] if plain else ["-E"]
    return out


def inclusive_weights(text, unit):
    """Lines of the output under each file's inclusion, the file's own included ones counted with
    it, and which file included each one.

    A marker with flag 1 enters a file, one with flag 2 returns to the includer; a header entered
    again (one without a guard) adds its lines again."""
    weights, includers, stack = {}, {}, []
    lines = text.split(b"\n")
    for number, line in enumerate(lines):
        if not line.startswith(b"# "):
            continue
        match = MARKER.match(line)
        if not match:
            continue
        name, flags = match.group(2).decode(errors="replace"), match.group(3).split()
        if b"1" in flags:
            includers.setdefault(name, stack[-1][0] if stack else unit)
            stack.append((name, number))
        elif b"2" in flags:
            while stack and stack[-1][0] != name:
                entered, start = stack.pop()
                weights[entered] = weights.get(entered, 0) + number - start
    for entered, start in stack:
        weights[entered] = weights.get(entered, 0) + len(lines) - start
    return weights, includers


def weigh(entry):
    directory = entry["directory"]
    marked = subprocess.run(preprocess_command(entry, False), cwd=directory, capture_output=True)
    plain = subprocess.run(preprocess_command(entry, True), cwd=directory, capture_output=True)
    if marked.returncode or plain.returncode:
        raise RuntimeError(f"{entry['file']}: the preprocessor failed:\n"
                           f"{(marked.stderr or plain.stderr).decode(errors='replace')}")
    return (marked.stdout.count(b"\n"), plain.stdout.count(b"\n"),
            *inclusive_weights(marked.stdout, entry["file"]))


def short_name(path, source_root):
    path = os.path.normpath(path)
    if path.startswith(source_root + os.sep):
        return os.path.relpath(path, source_root)
    for system_root in ("/usr/include/c++/", "/usr/include/x86_64-linux-gnu/c++/", "/usr/include/"):
        if path.startswith(system_root):
            return "<" + path[len(system_root):] + ">"
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="the configured build folder")
    parser.add_argument("--jobs", type=int, default=4, help="preprocessors run at once")
    parser.add_argument("--top", type=int, default=25, help="units and headers listed")
    parser.add_argument("--dirs", nargs="+", default=list(PRODUCT_DIRS), metavar="DIR/",
                        help="the folders whose units are weighed (default: the product's)")
    parser.add_argument("--who", action="append", default=[],
                        help="list the files that include this header")
    options = parser.parse_args()

    database = os.path.join(options.build, "compile_commands.json")
    try:
        with open(database, encoding="utf-8") as file:
            entries = json.load(file)
    except OSError as error:
        sys.exit(f"unit-weight: cannot read {database} ({error.strerror}); configure the build first")
    source_root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    units = {}
    for entry in entries:
        name = os.path.relpath(os.path.normpath(entry["file"]), source_root)
        if name.startswith(tuple(options.dirs)) and name not in units:
            units[name] = entry
    if not units:
        if any("/Unity/unity_" in entry["file"] for entry in entries):
            sys.exit(f"unit-weight: {options.build} compiles units in batches; weigh a file-by-file "
                     "configure instead: cmake -S . -B build-units -DORBFUSE_UNITY=OFF, then "
                     "--build build-units")
        sys.exit(f"unit-weight: no units of {' '.join(options.dirs)} in {database}")

    with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
        results = dict(zip(units, pool.map(weigh, units.values())))

    marked = [result[0] for result in results.values()]
    plain = [result[1] for result in results.values()]
    print(f"{len(results)} units in {' '.join(options.dirs)}")
    print(f"  with line markers (-E):    median {statistics.median(marked):>9,.0f}"
          f"   mean {statistics.mean(marked):>9,.0f}")
    print(f"  without markers (-E -P):   median {statistics.median(plain):>9,.0f}"
          f"   mean {statistics.mean(plain):>9,.0f}")

    print(f"\nheaviest units (lines with markers / without):")
    for name, result in sorted(results.items(), key=lambda item: -item[1][0])[:options.top]:
        print(f"  {result[0]:>9,} {result[1]:>9,}  {name}")

    total, reach, brought_by = {}, {}, {}
    for name, (_, _, weights, includers) in results.items():
        for header, lines in weights.items():
            key = short_name(header, source_root)
            total[key] = total.get(key, 0) + lines
            reach[key] = reach.get(key, 0) + 1
            by = brought_by.setdefault(key, {})
            includer = short_name(includers[header], source_root)
            by[includer] = by.get(includer, 0) + 1
    print(f"\nheaders bringing the most lines, with what they include (sum over units / units reached):")
    headers = [key for key in total if not key.startswith("<built-in>") and key not in results]
    for key in sorted(headers, key=lambda key: -total[key])[:options.top]:
        print(f"  {total[key]:>11,} {reach[key]:>4}  {key}  ({total[key] // reach[key]:,} a unit)")

    # A library header is first read where one of the game's own files includes it: those are the
    # places to cut it off.
    print(f"\nwho first includes the heaviest library headers (units):")
    shown = 0
    for key in sorted((key for key in headers if key.startswith("<")), key=lambda key: -total[key]):
        own = sorted(((count, by) for by, count in brought_by[key].items()
                      if not by.startswith("<")), reverse=True)[:6]
        if own and shown < 10:
            shown += 1
            print(f"  {key}: " + ", ".join(f"{by} {count}" for count, by in own))

    for key in options.who:
        print(f"\n{key} is included first by (units):")
        for by, count in sorted(brought_by.get(key, {}).items(), key=lambda item: -item[1]):
            print(f"  {count:>4}  {by}")

    json_units = sorted(name for name, (_, _, weights, _) in results.items()
                        if any(header.endswith(JSON_HEADER) for header in weights))
    print(f"\n{len(json_units)} units reach {JSON_HEADER}:")
    for name in json_units:
        print(f"  {name}")


if __name__ == "__main__":
    main()
