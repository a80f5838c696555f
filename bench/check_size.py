#!/usr/bin/env python3
"""Fails when a program's file is larger than its limits, naming them.

  check_size.py <program.exe> [--limit BYTES] [--code-limit BYTES]

--limit: the whole file. --code-limit: the file without its resources (the raw size of its .rsrc
section, read from the PE section table, subtracted): code, data and headers. Prints the sizes;
exits 1 over a limit, 2 when the file is no PE image. Python 3 standard library only.
"""

import argparse
import struct
import sys


def pe_sections(data):
    """(name, raw size) of each section of a PE image."""
    if data[:2] != b"MZ" or len(data) < 0x40:
        raise ValueError("no MZ header")
    nt = struct.unpack_from("<I", data, 0x3C)[0]
    if data[nt:nt + 4] != b"PE\0\0":
        raise ValueError("no PE signature")
    count, = struct.unpack_from("<H", data, nt + 6)
    optional, = struct.unpack_from("<H", data, nt + 20)
    at = nt + 24 + optional
    sections = []
    for i in range(count):
        name, _vsize, _vaddr, raw = struct.unpack_from("<8sIII", data, at + 40 * i)
        sections.append((name.rstrip(b"\0").decode("ascii", "replace"), raw))
    return sections


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("exe")
    parser.add_argument("--limit", type=int)
    parser.add_argument("--code-limit", type=int)
    args = parser.parse_args(argv)
    try:
        with open(args.exe, "rb") as f:
            data = f.read()
        sections = pe_sections(data)
    except (OSError, ValueError, struct.error) as e:
        print(f"check_size: {args.exe}: {e}", file=sys.stderr)
        return 2
    size = len(data)
    resources = sum(raw for name, raw in sections if name == ".rsrc")
    code = size - resources
    print(f"check_size: {args.exe} is {size} bytes, {code} without its {resources} bytes of"
          f" resources (limits: {args.limit or '-'} whole, {args.code_limit or '-'} without)")
    status = 0
    if args.limit is not None and size > args.limit:
        print(f"check_size: {args.exe} is {size} bytes, over the limit of {args.limit}",
              file=sys.stderr)
        status = 1
    if args.code_limit is not None and code > args.code_limit:
        print(f"check_size: {args.exe} without its resources is {code} bytes, over the limit of"
              f" {args.code_limit}", file=sys.stderr)
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
