#!/usr/bin/env python3
"""Renders one Markdown page of docs/ as a page of HTML for the release archive, so that
a user without a Markdown viewer reads it in a browser: a whole document (UTF-8, a
title, a little style for tables and code), the links to the other pages turned to
their HTML files.

usage: render-doc.py PAGE.md OUT.html
"""
import html
import re
import sys

import markdown

STYLE = """body { font-family: sans-serif; max-width: 60em; margin: 2em auto; padding: 0 1em; }
table { border-collapse: collapse; } th, td { border: 1px solid #bbb; padding: 0.2em 0.5em; }
code, pre { font-family: monospace; background: #f4f4f4; } pre { padding: 0.5em; overflow-x: auto; }"""


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    title = next((line[2:].strip().replace("`", "") for line in text.splitlines()
                  if line.startswith("# ")),
                 sys.argv[1])
    body = markdown.markdown(text, extensions=["extra", "sane_lists"])
    body = re.sub(r'href="([^":#/]+)\.md(#[^"]*)?"', r'href="\1.html\2"', body)
    page = ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            "<title>%s</title>\n<style>\n%s\n</style>\n</head>\n<body>\n%s\n</body>\n</html>\n"
            % (html.escape(title), STYLE, body))
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as f:
        f.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main())
