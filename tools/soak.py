#!/usr/bin/env python3
"""The soak: a long virtual run of the "active" player with restarts, played twice with one seed.

    tools/soak.py [--hours 24] [--restart-every 3600] [--seed 1] [--work build/soak]
                  [--binary build/regolith]

Both runs start from a first start in fresh data folders and play in parallel. Afterwards it checks
and prints: the scene's objects and the process's memory at every start (they must stay flat), no
stored settings set aside as unreadable at any start, the progress kept over every restart
(building, fleet, income never fall back), and the two runs' final dumps and timelines identical
byte for byte. Exit code 1 when a check fails. Standard library only.
"""

import argparse
import csv
import filecmp
import os
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def rows_of(path):
    with open(path, newline="", encoding="utf-8") as file:
        return list(csv.DictReader(file))


def play(args):
    runs = []
    for name in ("first", "second"):
        data = os.path.join(args.work, name + "-data")
        shutil.rmtree(data, ignore_errors=True)
        files = {kind: os.path.join(args.work, "%s.%s" % (name, kind))
                 for kind in ("csv", "starts.csv", "dump.json", "log")}
        command = [args.binary, "--autoplay", "active", "--data-dir", data,
                   "--seconds", str(args.hours * 3600), "--seed", str(args.seed),
                   "--restart-every", str(args.restart_every), "--csv", files["csv"],
                   "--starts-log", files["starts.csv"], "--dump", files["dump.json"]]
        log = open(files["log"], "w", encoding="utf-8")
        runs.append((subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT), files, log))
    began = time.monotonic()
    while any(process.poll() is None for process, _, _ in runs):
        time.sleep(2)
        starts = [len(rows_of(files["starts.csv"])) if os.path.exists(files["starts.csv"]) else 0
                  for _, files, _ in runs]
        sys.stdout.write("soak: %s starts done, %.0f s\n" % ("/".join(map(str, starts)),
                                                           time.monotonic() - began))
        sys.stdout.flush()
    for process, files, log in runs:
        log.close()
        if process.returncode != 0:
            raise SystemExit("soak: a run failed, see " + files["log"])
    return [files for _, files, _ in runs]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--hours", type=float, default=24)
    parser.add_argument("--restart-every", type=float, default=3600)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "soak"))
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "regolith"))
    args = parser.parse_args(argv)
    os.makedirs(args.work, exist_ok=True)
    first, second = play(args)

    failures = []
    starts = [row for row in rows_of(first["starts.csv"]) if row["scene"] == "SampleScene"]
    objects = [int(row["objects"]) for row in starts]
    resident = [int(row["resident_kb"]) for row in starts]
    peak = max(int(row["peak_resident_kb"]) for row in starts)
    print("starts of the game scene: %d" % len(starts))
    print("scene objects at each quit: first %d, last %d, least %d, most %d"
          % (objects[0], objects[-1], min(objects), max(objects)))
    print("resident memory at each quit: first %d KB, last %d KB, most %d KB; peak %d KB"
          % (resident[0], resident[-1], max(resident), peak))
    # Flat: completed buildings leave the scene at load, so the objects may only fall, and stay
    # put once the city stands; the memory at a quit may not grow from one start to the next
    # beyond the allocator's slack.
    if max(objects) > objects[0] or len(set(objects[-3:])) > 1:
        failures.append("the scene's objects grow from start to start")
    if max(resident[1:], default=0) > resident[0] * 1.05 + 1024:
        failures.append("the process's memory grows from start to start")
    if any(row["unreadable_settings"] != "0" for row in rows_of(first["starts.csv"])):
        failures.append("stored settings were set aside as unreadable")

    timeline = rows_of(first["csv"])
    for before, after in zip(timeline, timeline[1:]):
        if before["event"] != "restart":
            continue
        for key in ("building", "fleet", "income_per_brick"):
            if float(after[key]) < float(before[key]):
                failures.append("%s fell back over the restart at %s s" % (key, before["time"]))
    last = timeline[-1]
    print("after %s virtual s: building %s, fleet %s, income %s, money %s, %d restarts"
          % (last["time"], last["building"], last["fleet"], last["income_per_brick"],
             last["money"], sum(1 for row in timeline if row["event"] == "restart")))

    same_dump = filecmp.cmp(first["dump.json"], second["dump.json"], shallow=False)
    same_timeline = filecmp.cmp(first["csv"], second["csv"], shallow=False)
    print("two runs of seed %d: dumps %s, timelines %s"
          % (args.seed, "identical" if same_dump else "DIFFERENT",
             "identical" if same_timeline else "DIFFERENT"))
    if not (same_dump and same_timeline):
        failures.append("the two runs of one seed differ")
    for failure in failures:
        print("soak: FAILED: " + failure)
    print("soak: " + ("ok" if not failures else "failed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
