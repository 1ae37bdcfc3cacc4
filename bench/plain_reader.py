#!/usr/bin/env python3
"""What a user would otherwise write: the attributes and axis-system files read the
obvious way in plain Python 3. Prints one JSON object with the best time of a few runs.

    plain_reader.py attributes FILE [--repeat N]
    plain_reader.py axis FILE [--repeat N]
"""
import argparse
import json
import sys
import time


def read_attributes(path):
    names, values = [], []
    in_block = False
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line == "**attributes":
                if in_block:
                    raise ValueError("second opening marker")
                in_block = True
            elif line == "**endattributes":
                if not in_block:
                    raise ValueError("closing marker before the block")
                return names, values
            elif in_block and "\t" in line:
                name, value = line.rsplit("\t", 1)
                names.append(name)
                values.append(value)
    if in_block:
        raise ValueError("block not closed")
    return names, values


def read_axis(path):
    axes, names = [], []
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        lines = iter(f.read().split("\n"))
    in_axis = False
    for line in lines:
        line = line.rstrip("\r")
        if line == "**axis":
            if in_axis:
                raise ValueError("axis inside an axis")
            numbers = []
            while len(numbers) < 12:
                tokens = next(lines).split()
                numbers.extend(float(t) for t in tokens)
            if len(numbers) != 12:
                raise ValueError("more than twelve numbers")
            axes.append(numbers)
            in_axis = True
        elif line == "**endaxis":
            if not in_axis:
                raise ValueError("end outside an axis")
            in_axis = False
        elif line.startswith("name\t"):
            names.append(line.rsplit("\t", 1)[1])
        elif in_axis:
            raise ValueError("unexpected line inside an axis")
    if in_axis:
        raise ValueError("axis not closed")
    return axes, names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kind", choices=["attributes", "axis"])
    parser.add_argument("file")
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()
    reader = read_attributes if args.kind == "attributes" else read_axis
    best = None
    records = 0
    for _ in range(args.repeat):
        start = time.perf_counter()
        first, _second = reader(args.file)
        elapsed = time.perf_counter() - start
        records = len(first)
        best = elapsed if best is None else min(best, elapsed)
    json.dump({"kind": args.kind, "records": records, "seconds": best}, sys.stdout)
    print()


if __name__ == "__main__":
    main()
