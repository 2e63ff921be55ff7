#!/usr/bin/env python3
"""No product code outside model/ and reader/ spells fsmgen's refusals:
the programs read a refusal's kind and names from its record, never its
message. Every fragment below is part of a message that model/, reader/
or writer/ makes; a copy elsewhere would be code that parses the text.

  message_text.py <source folder>
"""
import os
import re
import sys

# Parts of fsmgen's own messages, as the programs would have to match them.
FRAGMENTS = ["' not defined", '" not defined', "can't be a super state",
             "can't be a target of a transition", "parse error",
             "' redefined", "exceeds YYLMAX", "too long, exceeds",
             "can't enlarge buffer", "yy_create_buffer"]
MAKERS = {"model", "reader", "writer"}  # where the messages are made
SKIPPED = {"tests", "build", "bench", "examples", "editors", "docs", "cmake",
           "scripts"}
SOURCE = re.compile(r"\.(cc|h|y|re|js)$")


def main():
    root = sys.argv[1]
    found = []
    for folder in sorted(os.listdir(root)):
        path = os.path.join(root, folder)
        # A build folder in the tree (build-asan, build-tsan, ...) holds
        # the generated reader, which is the reader's own code.
        if not os.path.isdir(path) or folder.startswith(".") \
                or folder in SKIPPED or folder in MAKERS \
                or os.path.exists(os.path.join(path, "CMakeCache.txt")):
            continue
        for base, dirs, files in os.walk(path):
            dirs[:] = [d for d in dirs if d != "node_modules"]
            for name in sorted(files):
                if not SOURCE.search(name) or name.endswith("_test.cc") \
                        or name.endswith(".test.js"):
                    continue
                file = os.path.join(base, name)
                with open(file, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        for fragment in FRAGMENTS:
                            if fragment in line:
                                found.append("%s:%d: %s" % (
                                    os.path.relpath(file, root), number,
                                    line.strip()))
    if found:
        sys.exit("fsmgen's message text outside where it is made:\n" +
                 "\n".join(found))


if __name__ == "__main__":
    main()
