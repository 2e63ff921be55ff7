#!/usr/bin/env python3
"""fsmgen-check's machine-readable reports against its compilers' lines:
for several files at once (a finding with a note, fsmgen's refusal, a
file with no finding, a missing file, a folder, standard input, a name
that is no UTF-8), the SARIF log has the structure SARIF 2.1.0 requires
(the properties it needs, their types and values), and the SARIF log and
the JSON document hold the same findings and notes as the lines, with the
same exit status and standard error, also under --werror and with
--remarks (a remark is SARIF's "note").

  report_formats.py <fsmgen-check>
"""
import json
import os
import re
import subprocess
import sys
import tempfile

FILES = {
    b"notes.fsm": b"FSMName M Context C Initial A\n"
                  b"{ A { Tick A {} Tick A {} } }\n",
    b"refused.fsm": b"FSMName M Context C Initial Idle\n"
                   b"{ Idle { Go Idel {} }\n}\n",
    b"clean.fsm": b"FSMName M Context C Initial A\n{ A { Go A {} } }\n",
    b"reach.fsm": b"FSMName M Context C Initial A\n"
                  b"{ A { Go A {} } B { Go C {} } C { Go B {} } D {} }\n",
    b"bad\xff name.fsm": b"FSMName M Context C\n{ A { Go A {} } }\n",
}
STDIN = b"FSMName M Context C Initial A\n{ A { Go A {} } }\n  B {}\n}\n"
ARGUMENTS = [b"notes.fsm", b"refused.fsm", b"missing.fsm", b"folder",
             b"clean.fsm", b"-", b"bad\xff name.fsm", b"reach.fsm"]
LINE = re.compile(rb"^(.*):(\d+):(\d+): (error|warning|remark|note): (.*)$")
FIX_IT = re.compile(rb'^fix-it:"(.*)":\{(\d+):(\d+)-(\d+):(\d+)\}:"(.*)"$')
LEVELS = {"none", "note", "warning", "error"}
URI = re.compile(r"^(file://)?([A-Za-z0-9._~/-]|%[0-9A-F]{2})*$")

problems = []


def expect(condition, what):
    if not condition:
        problems.append(what)
    return condition


def run(binary, folder, options):
    done = subprocess.run([binary] + options + ARGUMENTS, cwd=folder,
                          input=STDIN, capture_output=True, timeout=60)
    return done.returncode, done.stdout, done.stderr


def gnu_findings(out):
    """The findings of the compilers' lines: (file, level, line, column,
    text, [(line, column, text) of each note], [(line, column, length,
    replacement) of each fix-it]), the file as UTF-8 text with bytes that
    are none replaced, as the JSON document gives it."""
    findings = []
    for raw in out.splitlines():
        fix = FIX_IT.match(raw)
        if fix:
            line, column, end = (int(fix.group(i)) for i in (2, 3, 5))
            findings[-1][6].append((line, column, end - column,
                                    fix.group(6).decode()))
            continue
        m = LINE.match(raw)
        expect(m, f"not a finding's line: {raw!r}")
        file, line, column, kind, text = m.groups()
        file = file.decode("utf-8", "replace")
        place = (int(line), int(column), text.decode())
        if kind == b"note":
            findings[-1][5].append(place)
        else:
            findings.append((file, kind.decode(), *place, [], []))
    return findings


def has(obj, key, kind, where):
    return expect(isinstance(obj, dict) and isinstance(obj.get(key), kind),
                  f"{where}: '{key}' missing or not {kind.__name__}")


def check_message(obj, where):
    if has(obj, "message", dict, where):
        has(obj["message"], "text", str, where + ".message")


def check_region(region, where):
    for key in ("startLine", "startColumn"):
        if has(region, key, int, where):
            expect(region[key] >= 1, f"{where}.{key} below 1")


def check_location(location, artifacts, where, region=True):
    if not has(location, "physicalLocation", dict, where):
        return None
    physical = location["physicalLocation"]
    if not has(physical, "artifactLocation", dict, where + ".physicalLocation"):
        return None
    artifact = physical["artifactLocation"]
    expect("uri" in artifact or "index" in artifact,
           f"{where}: an artifactLocation with neither uri nor index")
    if "uri" in artifact:
        expect(isinstance(artifact["uri"], str) and URI.match(artifact["uri"]),
               f"{where}: uri {artifact.get('uri')!r} is no URI reference")
    if has(artifact, "index", int, where):
        index = artifact["index"]
        if expect(0 <= index < len(artifacts), f"{where}: index {index}"):
            listed = artifacts[index].get("location", {}).get("uri")
            expect(listed == artifact.get("uri"),
                   f"{where}: uri and artifact {index} differ")
    if region and has(physical, "region", dict, where):
        check_region(physical["region"], where + ".region")
    return artifact.get("uri")


def check_sarif(log):
    """The structure of the log; its results as gnu_findings gives them,
    with files as URIs."""
    expect(log.get("version") == "2.1.0", "version is not 2.1.0")
    expect(log.get("$schema") ==
           "https://json.schemastore.org/sarif-2.1.0.json", "$schema")
    if not (has(log, "runs", list, "log") and
            expect(len(log["runs"]) == 1, "not one run")):
        return [], []
    run = log["runs"][0]
    if has(run, "tool", dict, "run") and has(run["tool"], "driver", dict,
                                             "tool"):
        driver = run["tool"]["driver"]
        expect(driver.get("name") == "fsmgen-check", "driver name")
        has(driver, "version", str, "driver")
    expect(run.get("columnKind") in ("utf16CodeUnits", "unicodeCodePoints"),
           "columnKind")
    artifacts = run.get("artifacts", [])
    expect(all(isinstance(a, dict) for a in artifacts) and
           len({json.dumps(a, sort_keys=True) for a in artifacts}) ==
           len(artifacts), "artifacts are not unique objects")
    notified = []
    if has(run, "invocations", list, "run"):
        for invocation in run["invocations"]:
            has(invocation, "executionSuccessful", bool, "invocation")
            for n in invocation.get("toolExecutionNotifications", []):
                check_message(n, "notification")
                expect(n.get("level") in LEVELS, "notification level")
                uri = check_location(n["locations"][0], artifacts,
                                     "notification", region=False)
                notified.append((uri, n["message"]["text"]))
    results = []
    if not has(run, "results", list, "run"):
        return results, notified
    for i, result in enumerate(run["results"]):
        where = f"result {i}"
        check_message(result, where)
        expect(result.get("level") in LEVELS, f"{where}: level")
        if not (has(result, "locations", list, where) and
                expect(len(result["locations"]) == 1, f"{where}: locations")):
            continue
        uri = check_location(result["locations"][0], artifacts, where)
        notes = []
        related = result.get("relatedLocations", [])
        expect(len({r.get("id") for r in related}) == len(related),
               f"{where}: related locations without distinct ids")
        for r in related:
            check_location(r, artifacts, where + " related")
            check_message(r, where + " related")
            region = r["physicalLocation"]["region"]
            notes.append((region["startLine"], region["startColumn"],
                          r["message"]["text"]))
        region = result["locations"][0]["physicalLocation"]["region"]
        fixes = []
        for fix in result.get("fixes", []):
            for change in fix["artifactChanges"]:
                expect(change["artifactLocation"] ==
                       result["locations"][0]["physicalLocation"]
                       ["artifactLocation"], f"{where}: fix elsewhere")
                for r in change["replacements"]:
                    d = r["deletedRegion"]
                    fixes.append((d["startLine"], d["startColumn"],
                                  d["endColumn"] - d["startColumn"],
                                  r["insertedContent"]["text"]))
        results.append((uri, result["level"], region["startLine"],
                        region["startColumn"], result["message"]["text"],
                        notes, fixes))
    return results, notified


def json_findings(document, status):
    expect(document.get("tool") == "fsmgen-check", "json: tool")
    expect(document.get("status") == status, "json: status")
    findings, failed = [], []
    for entry in document["files"]:
        if entry["status"] == 2:
            failed.append((entry["file"], entry["error"]))
        for f in entry["findings"]:
            findings.append((entry["file"], f["severity"], f["line"],
                             f["column"], f["message"],
                             [(n["line"], n["column"], n["message"])
                              for n in f["notes"]],
                             [(x["line"], x["column"], x["length"],
                               x["replacement"]) for x in f["fixes"]]))
    return findings, failed


def uri_of(file):
    """The URI that the log gives the file shown as file in the lines."""
    if file == "<stdin>":
        return None
    return file.replace("\ufffd", "%FF").replace(" ", "%20")


def main():
    binary = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as folder:
        os.mkdir(os.path.join(folder, "folder"))
        for name, content in FILES.items():
            with open(os.path.join(folder.encode(), name), "wb") as f:
                f.write(content)
        for werror in ([], ["--werror"], ["--remarks"]):
            status, out, err = run(binary, folder, werror)
            expect(status == 2, f"{werror}: gnu status {status}")
            lines = gnu_findings(out)
            expect(any(f[5] for f in lines), "no finding with a note")
            expect(any(n[2].startswith("fsmgen reports: Line ")
                       for f in lines for n in f[5]), "no refusal")
            expect(any(f[6] for f in lines), "no finding with a fix-it")
            expect(any(f[1] == "remark" for f in lines) ==
                   (werror == ["--remarks"]), f"{werror}: remarks")
            unreadable = [("missing.fsm", "No such file or directory"),
                          ("folder", "Is a directory")]
            for form in ("sarif", "json"):
                got = run(binary, folder, werror + [f"--format={form}"])
                expect(got[0] == status, f"{form}{werror}: status {got[0]}")
                expect(got[2] == err, f"{form}{werror}: standard error")
                document = json.loads(got[1].decode("utf-8"))
                if form == "json":
                    findings, failed = json_findings(document, status)
                    expect(findings == lines,
                           f"json{werror}: {findings} != {lines}")
                    expect(failed == unreadable, f"json: {failed}")
                    continue
                results, notified = check_sarif(document)
                want = [(uri_of(f[0]), "note" if f[1] == "remark" else f[1])
                        + f[2:] for f in lines]
                expect(results == want, f"sarif{werror}: {results} != {want}")
                expect(notified == unreadable, f"sarif: {notified}")
                invocation = document["runs"][0]["invocations"][0]
                expect(invocation["executionSuccessful"] is False and
                       invocation["exitCode"] == status, "sarif invocation")
        # Without a file it cannot read, the run succeeds.
        done = subprocess.run([binary, "--format=sarif", "clean.fsm"],
                              cwd=folder, capture_output=True, timeout=60)
        log = json.loads(done.stdout)
        expect(done.returncode == 0 and log["runs"][0]["results"] == [] and
               log["runs"][0]["invocations"][0]["executionSuccessful"],
               "sarif of a clean file")
    if problems:
        sys.exit("\n".join(problems))


if __name__ == "__main__":
    main()
