#!/usr/bin/env python3
"""Runs the pipeline fuzz target from the seed corpus for a number of seconds.

  run_fuzz.py <fuzz_pipeline binary> <seconds> <work folder> [libFuzzer flags]

The seed corpus is made afresh from the sources: every example description
(examples/**/*.fsm) and the standard input of every case file
(tests/*/cases/**/*.case), so the seeds follow the tests without a stored
copy of them; and the files of tests/fuzz/seeds/<target's file name>/, the
inputs of a target's own that no case holds (fuzz_lsp's message streams). Inputs that the run finds new go to <work folder>/corpus,
which later runs start from as well; a finding is written to
<work folder>/artifacts. Exits with the fuzzer's status (0: nothing found).
"""
import glob
import hashlib
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.dirname(HERE))
import run_case  # noqa: E402

MAX_LEN = 20000  # room for the 8192-character match limits


def seeds(binary):
    own = os.path.join(HERE, "seeds", os.path.basename(binary))
    for path in sorted(glob.glob(os.path.join(own, "*"))):
        with open(path, "rb") as f:
            yield f.read()
    for path in sorted(glob.glob(os.path.join(ROOT, "examples/**/*.fsm"),
                                 recursive=True)):
        with open(path, "rb") as f:
            yield f.read()
    for path in sorted(glob.glob(os.path.join(HERE, "../*/cases/**/*.case"),
                                 recursive=True)):
        for kind, _, content in run_case.parse(path):
            if kind == "stdin" and len(content) <= MAX_LEN:
                yield content


def write_seeds(folder, binary):
    os.makedirs(folder, exist_ok=True)
    for content in seeds(binary):
        name = hashlib.sha1(content).hexdigest()
        with open(os.path.join(folder, name), "wb") as f:
            f.write(content)


def main():
    binary, seconds, work = sys.argv[1], sys.argv[2], sys.argv[3]
    work = os.path.abspath(work)
    seed_folder = os.path.join(work, "seeds")
    corpus = os.path.join(work, "corpus")
    artifacts = os.path.join(work, "artifacts")
    write_seeds(seed_folder, binary)
    os.makedirs(corpus, exist_ok=True)
    os.makedirs(artifacts, exist_ok=True)
    command = [binary, f"-max_total_time={seconds}", f"-max_len={MAX_LEN}",
               "-timeout=20", "-print_final_stats=1",
               f"-dict={os.path.join(HERE, 'fsmgen.dict')}",
               f"-artifact_prefix={artifacts}/", *sys.argv[4:], corpus,
               seed_folder]
    # The target's scratch folder, too, stays inside the work folder.
    environment = dict(os.environ, TMPDIR=work)
    sys.exit(subprocess.run(command, env=environment).returncode)


if __name__ == "__main__":
    main()
