#!/usr/bin/env python3
"""Fails unless groff formats every manual page given without a warning.

  check_man_pages.py <page>...
"""
import subprocess
import sys

failures = []
for page in sys.argv[1:]:
    result = subprocess.run(["groff", "-ww", "-man", "-z", page],
                            capture_output=True, text=True, timeout=120)
    if result.returncode != 0 or result.stderr:
        failures.append(f"{page} ({result.returncode}):\n{result.stderr}")
if failures:
    sys.exit("\n".join(failures))
