"""fsmgen_generate's build-time script, fsmgenRun.cmake, run as the build
runs it, on one description in a folder of its own."""
import os

from commands import run


def run_generation(cmake, fsmgen, script, folder, text, *options):
    """Writes text as folder/lamp.fsm and runs the script on it into
    folder/out with the given -D options; the run, the description's path
    and the output folder."""
    description = os.path.join(folder, "lamp.fsm")
    with open(description, "w") as f:
        f.write(text)
    output = os.path.join(folder, "out")
    command = [cmake, f"-DFSMGEN={fsmgen}", f"-DDESCRIPTION={description}",
               f"-DOUTPUT_DIRECTORY={output}", "-DSTEM=lamp", "-DSEARCHED=",
               *options]
    return run([*command, "-P", script]), description, output
