#!/usr/bin/env python3
"""Writes template_loader.dict: every field name, class name and asset path the shipped content uses,
then the values at the edges that the loader must refuse or clamp.
Usage: tests/fuzz/make_template_dict.py   (from anywhere; rewrites the file beside it)"""
import glob
import json
import os

here = os.path.dirname(os.path.abspath(__file__))
resources = os.path.join(here, "..", "..", "Src", "Resources")
EDGES = ["1e39", "-1e39", "2147483648", "-2147483649", "18446744073709551615", "null", "true", "[]", "{}",
         '""', '"#FF0000"', "[[[[", '{"children": [{']

fields, classes, assets = set(), set(), set()


def walk(node):
    if isinstance(node, dict):
        for key, value in node.items():
            if key.startswith("//"):
                continue
            fields.add(key)
            if key == "type" and isinstance(value, str):
                classes.add(value)
            if key in ("asset", "template") and isinstance(value, str):
                assets.add(value)
            walk(value)
    elif isinstance(node, list):
        for value in node:
            walk(value)


for pattern in ("**/*.json", "**/*.mat"):
    for path in sorted(glob.glob(os.path.join(resources, pattern), recursive=True)):
        with open(path, encoding="utf-8") as f:
            walk(json.load(f))


def entry(token):
    """A dictionary line: the token between quotes, with its backslashes and quotes escaped."""
    return '"' + token.replace("\\", "\\\\").replace('"', '\\"') + '"'


with open(os.path.join(here, "template_loader.dict"), "w", encoding="utf-8") as out:
    out.write("# Made by tests/fuzz/make_template_dict.py from the shipped content: field names, class names,\n")
    out.write("# asset paths, then edge values. Run it again after adding a class or a field.\n")
    for group in (fields, classes, assets):
        for text in sorted(group):
            out.write(entry(json.dumps(text)) + "\n")
    for edge in EDGES:
        out.write(entry(edge) + "\n")
