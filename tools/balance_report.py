#!/usr/bin/env python3
"""The balance report: the three autoplay players from a first start, side by side.

    tools/balance_report.py [--hours H] [--seed N] [--out docs/balance] [--work build/balance]
                            [--binary build/regolith] [--profiles idle,casual,active]

Runs every profile in parallel, each in a fresh data folder, until its city is complete or H hours
of virtual time have passed, with one progress line; writes each run's CSV timeline into --work,
then into --out the plots (money, building index, time between purchases, time per building, the
quarry and the money) as PNG, a page that shows them (index.html) and the table (table.md), and
prints the table: when each player first bought, first rented, finished the first building,
building 10, building 44 (the camera widens) and the last one.

Uses Debian's python3-matplotlib for the plots (scripts/setup installs it).
"""

import argparse
import csv
import html
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PARTS = os.path.join(ROOT, "assets", "scenes", "parts")
PROFILES = ["idle", "casual", "active"]
COLORS = {"idle": "#8A7F73", "casual": "#3C8DBC", "active": "#D9532B"}
PURCHASES = ("income", "speed", "rent")
MILESTONES = [("first purchase", None), ("first rent", None), ("building 1", 1),
              ("building 10", 10), ("building 44", 44), ("last building", "last")]
WAIT_GOAL_MINUTES = 5
SAMPLE_SECONDS = 10  # the timeline's sample interval
CONTRACTS = 2  # cities each player builds: at the first finished city it signs the new contract
SECOND_GOAL = 0.25  # the second city comes at least this much sooner than the first (active)


def site_size():
    """(dig bricks in the quarry, buildings in the city), counted in the generated parts."""
    def count(prefix, component):
        total = 0
        for part in os.listdir(PARTS):  # the quarry's rows come in part files of their own
            if part.startswith(prefix) and part.endswith(".json"):
                with open(os.path.join(PARTS, part), encoding="utf-8") as file:
                    total += len(re.findall(r'"type": ?"%s"' % component, file.read()))
        return total
    return count("SampleScene.quarry", "DisbaledDigBricks"), \
        count("SampleScene.city", "EnablingBricks")


def read_timeline(path):
    rows = []
    with open(path, newline="", encoding="utf-8") as file:
        for row in csv.DictReader(file):
            for key, value in row.items():
                if key != "event":
                    row[key] = float(value) if value else float("nan")
            rows.append(row)
    return rows


def last_row(path):
    """The last complete line of a growing CSV, as a dict, or None."""
    try:
        with open(path, "rb") as file:
            file.seek(0, os.SEEK_END)
            size = file.tell()
            file.seek(max(0, size - 512))
            lines = file.read().decode("utf-8", "replace").splitlines()
    except OSError:
        return None
    if len(lines) < 2 or lines[-1].startswith("time"):
        return None
    cells = lines[-1].split(",")
    return {"time": float(cells[0]), "building": float(cells[6])} if len(cells) == 10 else None


def clock(seconds):
    if seconds is None:
        return "-"
    seconds = int(round(seconds))
    return "%d:%02d:%02d" % (seconds // 3600, seconds // 60 % 60, seconds % 60)


# ---- running the players ---------------------------------------------------------------------

def run_players(args, profiles, buildings):
    os.makedirs(args.work, exist_ok=True)
    runs = {}
    for profile in profiles:
        data = os.path.join(args.work, profile + "-data")
        shutil.rmtree(data, ignore_errors=True)  # every run is a first start
        timeline = os.path.join(args.work, profile + ".csv")
        if os.path.exists(timeline):
            os.remove(timeline)
        command = [args.binary, "--autoplay", profile, "--data-dir", data,
                   "--seconds", str(args.hours * 3600), "--seed", str(args.seed),
                   "--csv", timeline, "--until-complete", "--contracts", str(CONTRACTS)]
        log = open(os.path.join(args.work, profile + ".log"), "w", encoding="utf-8")
        runs[profile] = (subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT),
                         timeline, log)
    began = time.monotonic()
    interactive = sys.stdout.isatty()
    shown = 0.0
    while True:
        done = all(process.poll() is not None for process, _, _ in runs.values())
        now = time.monotonic()
        if done or interactive or now - shown >= 10:
            parts = []
            for profile, (process, timeline, _) in runs.items():
                row = last_row(timeline)
                hours = row["time"] / 3600 if row else 0.0
                built = int(row["building"]) if row else 0
                state = "done" if process.poll() is not None else "%3.0f%%" % (
                    100 * hours / args.hours)
                parts.append("%s %5.2f h, %2d/%d buildings, %s" % (profile, hours, built,
                                                                   buildings, state))
            line = "  |  ".join(parts) + "  (%.0f s)" % (now - began)
            sys.stdout.write(("\r" + line) if interactive else (line + "\n"))
            sys.stdout.flush()
            shown = now
        if done:
            break
        time.sleep(0.5)
    if interactive:
        sys.stdout.write("\n")
    failed = []
    for profile, (process, _, log) in runs.items():
        log.close()
        if process.returncode != 0:
            failed.append("%s (exit %d, see %s)" % (profile, process.returncode, log.name))
    if failed:
        raise SystemExit("balance: a player failed: " + ", ".join(failed))
    return {profile: read_timeline(timeline) for profile, (_, timeline, _) in runs.items()}


# ---- what the timelines say ------------------------------------------------------------------

def first_time(rows, test):
    return next((row["time"] for row in rows if test(row)), None)


def purchases(rows):
    return [row for row in rows if row["event"] in PURCHASES]


def milestones(rows, buildings):
    result = {
        "first purchase": first_time(rows, lambda r: r["event"] in PURCHASES),
        "first rent": first_time(rows, lambda r: r["event"] == "rent"),
    }
    for name, index in MILESTONES[2:]:
        target = buildings if index == "last" else index
        result[name] = first_time(rows, lambda r, t=target: r["building"] >= t)
    return result


def completions(rows, buildings):
    """(index of the building finished, virtual time it was finished) for every building."""
    times, reached = [], 0
    for row in rows:
        while reached < min(int(row["building"]), buildings):
            times.append((reached, row["time"]))
            reached += 1
    return times


def longest_wait(rows, within):
    """The longest time between two purchases (or the start of play and the first) before
    `within` seconds, in seconds, with the time it ended."""
    longest, when, previous = 0.0, None, None
    for row in rows:
        if row["time"] > within:
            break
        if row["event"] in PURCHASES:
            if previous is not None and row["time"] - previous > longest:
                longest, when = row["time"] - previous, row["time"]
            previous = row["time"]
    if rows and previous is not None and min(within, rows[-1]["time"]) - previous > longest:
        longest, when = min(within, rows[-1]["time"]) - previous, None
    return longest, when


def waits_after(rows, after):
    """The waits between two purchases that ended after `after` seconds, in seconds."""
    bought = [row["time"] for row in purchases(rows)]
    return [b - a for a, b in zip(bought, bought[1:]) if b > after]


def longest_stretch(rows, after):
    """The longest time with neither a purchase nor a newly finished building, among the stretches
    that ended after `after` seconds (the last one runs to the end of the run), in seconds."""
    moments, built = [], None
    for row in rows:
        if row["event"] in PURCHASES or (built is not None and row["building"] > built):
            moments.append(row["time"])
        built = row["building"]
    if rows:
        moments.append(rows[-1]["time"])
    stretches = [b - a for a, b in zip(moments, moments[1:]) if b > after]
    return max(stretches) if stretches else None


def dry_since(rows, quarry):
    """When the digging stopped for good (the last rise of the bricks dug), if it did well
    before the end of the run: the money then no longer grows."""
    last_rise, previous = None, None
    for row in rows:
        if previous is not None and row["bricks_dug"] > previous:
            last_rise = row["time"]
        previous = row["bricks_dug"]
    if last_rise is None or rows[-1]["time"] - last_rise < 600:
        return None
    return last_rise


def summary(timelines, buildings, quarry):
    table = {}
    for profile, rows in timelines.items():
        entry = milestones(rows, buildings)
        entry["purchases"] = len(purchases(rows))
        entry["restarts"] = sum(1 for row in rows if row["event"] == "restart")
        entry["fleet"] = int(rows[-1]["fleet"])
        entry["played"] = rows[-1]["time"]
        entry["wait"] = longest_wait(rows, 3600)[0] if entry["purchases"] else None
        later = waits_after(rows, 3600)
        entry["wait after"] = max(later) if later else None
        entry["median wait after"] = statistics.median(later) if later else None
        entry["stretch after"] = longest_stretch(rows, 3600) if entry["purchases"] else None
        entry["dry"] = dry_since(rows, quarry)
        entry["dug"] = int(rows[-1]["bricks_dug"])
        table[profile] = entry
    return table


def table_text(table, hours):
    heads = ["profile"] + [name for name, _ in MILESTONES] + [
        "longest wait, 1st hour", "longest wait after", "median wait after",
        "longest stretch after", "purchases", "restarts", "fleet", "digging stopped", "played"]
    lines = ["| " + " | ".join(heads) + " |", "|" + "---|" * len(heads)]
    for profile, entry in table.items():
        cells = [profile] + [clock(entry[name]) for name, _ in MILESTONES] + [
            clock(entry["wait"]), clock(entry["wait after"]), clock(entry["median wait after"]),
            clock(entry["stretch after"]), str(entry["purchases"]), str(entry["restarts"]),
            str(entry["fleet"]), clock(entry["dry"]) if entry["dry"] else "never",
            clock(entry["played"])]
        lines.append("| " + " | ".join(cells) + " |")
    lines.append("")
    done = {p: e["last building"] for p, e in table.items() if e["last building"]}
    if "active" in done and "casual" in done:
        lines.append("Active play completes the city %.2fx sooner than casual play."
                     % (done["casual"] / done["active"]))
        lines.append("")
    lines.append("Times are virtual h:mm:ss from a first start (the intro included); '-' means not "
                 "reached within the %g-hour limit. 'After': after the first hour; a wait is the "
                 "time between two purchases, a stretch the time with neither a purchase nor a "
                 "newly finished building (the last runs to the end of the run). 'Digging "
                 "stopped': the last brick the quarry gave, when that was more than ten minutes "
                 "before the end of the run." % hours)
    return "\n".join(lines) + "\n"


def split_contracts(rows):
    """The rows of the first contract, up to its signing, and the rows of the second."""
    for index, row in enumerate(rows):
        if row["event"] == "contract":
            return rows[:index + 1], rows[index + 1:]
    return rows, []


def second_contract(rows, buildings):
    """The second city against the first: its milestones from the signing, the first city's
    from a first start (the intro included)."""
    first, second = split_contracts(rows)
    entry = {"city 1": first_time(first, lambda r: r["building"] >= buildings),
             "signed": first[-1]["time"] if second else None,
             "fleet at signing": int(first[-1]["fleet"]) if second else None,
             "purchases": len(purchases(second))}
    for name, index in MILESTONES[2:]:
        target = buildings if index == "last" else index
        reached = first_time(second, lambda r, t=target: r["building"] >= t)
        entry[name] = reached - entry["signed"] if reached is not None else None
    entry["city 2"] = entry["last building"]
    entry["sooner"] = (1 - entry["city 2"] / entry["city 1"]
                       if entry["city 1"] and entry["city 2"] is not None else None)
    return entry


def second_contract_text(table):
    heads = ["profile", "city 1 complete", "signed", "building 1", "building 10", "building 44",
             "city 2 complete", "sooner", "fleet at signing", "purchases"]
    lines = ["| " + " | ".join(heads) + " |", "|" + "---|" * len(heads)]
    for profile, entry in table.items():
        cells = [profile, clock(entry["city 1"]), clock(entry["signed"]),
                 clock(entry["building 1"]), clock(entry["building 10"]),
                 clock(entry["building 44"]), clock(entry["city 2"]),
                 "-" if entry["sooner"] is None else "%.0f%%" % (100 * entry["sooner"]),
                 "-" if entry["fleet at signing"] is None else str(entry["fleet at signing"]),
                 str(entry["purchases"])]
        lines.append("| " + " | ".join(cells) + " |")
    lines.append("")
    active = table.get("active", {}).get("sooner")
    if active is not None:
        lines.append("The active player's second city completes %.0f%% sooner than its first "
                     "(goal: at least %.0f%%)." % (100 * active, 100 * SECOND_GOAL))
        lines.append("")
    lines.append("The second contract: at the finished city each player signs the new contract "
                 "(the site rebuilt, prices and levels from the start, the fleet kept, every brick "
                 "paying 50% more). Its times run from the signing; the first city's from a first "
                 "start. '-': not reached within the run's limit.")
    return "\n".join(lines) + "\n"


# ---- the plots -------------------------------------------------------------------------------

def plot(timelines, buildings, quarry, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    def figure(title, xlabel, ylabel):
        fig, axes = plt.subplots(figsize=(8, 4.2), dpi=100)
        axes.set_title(title)
        axes.set_xlabel(xlabel)
        axes.set_ylabel(ylabel)
        axes.grid(True, alpha=0.3)
        return fig, axes

    def save(fig, axes, name):
        if axes.get_legend_handles_labels()[0]:
            axes.legend(loc="best")
        fig.tight_layout()
        fig.savefig(os.path.join(out, name), metadata={"Software": None})
        plt.close(fig)

    hours = {p: [r["time"] / 3600 for r in rows] for p, rows in timelines.items()}
    files = []

    fig, axes = figure("Money", "virtual hours", "money")
    for profile, rows in timelines.items():
        axes.plot(hours[profile], [r["money"] for r in rows], color=COLORS[profile],
                  label=profile, linewidth=1)
    axes.set_yscale("symlog", linthresh=1000)
    save(fig, axes, "money.png")
    files.append(("money.png", "The money over time (a log scale above 1,000): it falls at every "
                                "purchase; a flat line means nothing is dug or bought."))

    fig, axes = figure("Income per minute", "virtual hours", "money earned per minute")
    for profile, rows in timelines.items():
        xs, ys = income_per_minute(rows)
        axes.plot(xs, ys, color=COLORS[profile], label=profile, linewidth=1)
    axes.set_yscale("symlog", linthresh=100)
    save(fig, axes, "income.png")
    files.append(("income.png", "Money earned per minute from dug bricks (bricks dug times the "
                                 "income per brick), averaged over five minutes; purchases do "
                                 "not lower it."))

    fig, axes = figure("Fleet", "virtual hours", "vehicles at work")
    for profile, rows in timelines.items():
        axes.step(hours[profile], [r["fleet"] for r in rows], where="post",
                  color=COLORS[profile], label=profile)
    axes.axhline(20, color="#888888", linestyle=":", linewidth=1)
    axes.text(0, 20.3, "half the garage", fontsize=8, color="#666666")
    save(fig, axes, "fleet.png")
    files.append(("fleet.png", "Bulldozers and trucks at work, as the fleet counters show them."))

    fig, axes = figure("City", "virtual hours", "buildings finished")
    for profile, rows in timelines.items():
        axes.step(hours[profile], [r["building"] for r in rows], where="post",
                  color=COLORS[profile], label=profile)
    axes.axhline(44, color="#888888", linestyle=":", linewidth=1)
    axes.text(0, 44.5, "the camera widens", fontsize=8, color="#666666")
    axes.set_ylim(0, buildings + 1)
    save(fig, axes, "buildings.png")
    files.append(("buildings.png", "The building index (buildings finished) over time."))

    fig, axes = figure("Time between purchases", "virtual hours", "minutes since the last one")
    for profile, rows in timelines.items():
        bought = purchases(rows)
        xs, ys, previous = [], [], None
        for row in bought:
            if previous is not None:
                xs.append(row["time"] / 3600)
                ys.append((row["time"] - previous) / 60)
            previous = row["time"]
        if xs:
            axes.plot(xs, ys, "o", markersize=3, color=COLORS[profile], label=profile)
        if previous is not None and rows[-1]["time"] > previous:
            # Still waiting when the run ended: no upgrade became affordable again.
            axes.plot([rows[-1]["time"] / 3600], [(rows[-1]["time"] - previous) / 60], "x",
                      markersize=7, color=COLORS[profile])
    axes.axhline(WAIT_GOAL_MINUTES, color="#888888", linestyle=":", linewidth=1)
    axes.axvline(1, color="#888888", linestyle=":", linewidth=1)
    axes.set_yscale("log")
    save(fig, axes, "purchases.png")
    files.append(("purchases.png", "Each purchase against the wait since the one before (log "
                                    "scale); a cross: the wait since the last purchase when the "
                                    "run ended; dotted: five minutes and the end of the first "
                                    "hour."))

    fig, axes = figure("Time per building", "building index", "minutes to finish it")
    for profile, rows in timelines.items():
        done = completions(rows, buildings)
        xs, ys, previous = [], [], None
        for index, finished in done:
            start = previous if previous is not None else first_time(
                rows, lambda r: True)
            xs.append(index)
            # Two buildings finished within one sample: the time is under a sample's length.
            ys.append(max(finished - start, SAMPLE_SECONDS) / 60)
            previous = finished
        if xs:
            axes.plot(xs, ys, "o-", markersize=3, linewidth=1, color=COLORS[profile],
                      label=profile)
    axes.set_yscale("log")
    save(fig, axes, "per_building.png")
    files.append(("per_building.png", "How long each building took, from the one before (the "
                                       "first from the game scene's first start); buildings "
                                       "finished within one 10-second sample show 10 seconds."))

    fig, axes = figure("The quarry and the money", "virtual hours", "bricks dug")
    for profile, rows in timelines.items():
        axes.plot(hours[profile], [r["bricks_dug"] for r in rows], color=COLORS[profile],
                  label=profile + ": bricks dug")
        restarts = [r["time"] / 3600 for r in rows if r["event"] == "restart"]
        axes.plot(restarts, [0] * len(restarts), "|", color=COLORS[profile], markersize=8)
    axes.axhline(quarry, color="#888888", linestyle=":", linewidth=1)
    axes.text(0, quarry * 1.02, "bricks in the quarry (%d)" % quarry, fontsize=8,
              color="#666666")
    twin = axes.twinx()
    twin.set_ylabel("income per brick")
    for profile, rows in timelines.items():
        twin.plot(hours[profile], [r["income_per_brick"] for r in rows], color=COLORS[profile],
                  linestyle="--", linewidth=1)
    save(fig, axes, "quarry.png")
    files.append(("quarry.png", "Bricks dug (solid; restarts marked on the axis, each gives the "
                                 "layer being dug back) against the quarry's bricks, and the "
                                 "income per brick (dashed): the money grows as long as the solid "
                                 "line rises."))
    return files


def income_per_minute(rows, window=300):
    """(hours, money per minute) from the bricks dug and the income per brick, over `window`
    seconds ending at each sample; restarts do not reset the bricks dug column."""
    earned, total, previous = [], 0.0, None
    for row in rows:
        if previous is not None and row["bricks_dug"] >= previous["bricks_dug"]:
            total += (row["bricks_dug"] - previous["bricks_dug"]) * previous["income_per_brick"]
        earned.append((row["time"], total))
        previous = row
    xs, ys, start = [], [], 0
    for time_now, money in earned:
        while earned[start][0] < time_now - window:
            start += 1
        span = time_now - earned[start][0]
        if span >= window / 2:
            xs.append(time_now / 3600)
            ys.append((money - earned[start][1]) * 60 / span)
    return xs, ys


AWAY_SESSIONS, AWAY_PLAYED, AWAY_GAP = 12, 600, 6600  # a day of 10 minutes every 2 hours


def run_away_players(args, profiles):
    """Each profile from a first start, closing the game after every 10 minutes of play and
    coming back 1 h 50 min later on the wall clock, collecting each time; the players' logs say
    what the panels paid."""
    runs = {}
    for profile in profiles:
        data = os.path.join(args.work, profile + "-away-data")
        shutil.rmtree(data, ignore_errors=True)
        command = [args.binary, "--autoplay", profile, "--data-dir", data,
                   "--seconds", str(AWAY_SESSIONS * AWAY_PLAYED), "--seed", str(args.seed),
                   "--restart-every", str(AWAY_PLAYED), "--away-seconds", str(AWAY_GAP),
                   "--csv", os.path.join(args.work, profile + "-away.csv")]
        log = open(os.path.join(args.work, profile + "-away.log"), "w", encoding="utf-8")
        runs[profile] = (subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT), log)
    for profile, (process, log) in runs.items():
        process.wait()
        log.close()
        if process.returncode != 0:
            raise SystemExit("balance: the away player %s failed (exit %d, see %s)"
                             % (profile, process.returncode, log.name))


def away_results(args, profiles):
    """profile: (money from play, money collected while away, panels) from the away players'
    logs and timelines; profiles without them are left out."""
    results = {}
    for profile in profiles:
        log = os.path.join(args.work, profile + "-away.log")
        timeline = os.path.join(args.work, profile + "-away.csv")
        if not (os.path.exists(log) and os.path.exists(timeline)):
            continue
        with open(log, encoding="utf-8") as file:
            found = re.search(r"collected (\d+) while away in (\d+) panels", file.read())
        if not found:
            continue
        played, previous = 0.0, None
        for row in read_timeline(timeline):
            if previous is not None and row["bricks_dug"] >= previous["bricks_dug"]:
                played += (row["bricks_dug"] - previous["bricks_dug"]) * previous["income_per_brick"]
            previous = row
        results[profile] = (played, float(found.group(1)), int(found.group(2)))
    return results


def away_lines(results):
    if not results:
        return ""
    lines = ["| profile | earned by play, 12 sessions of 10 min | collected while away, 11 "
             "gaps of 1:50 | panels | away / play |", "|---|---|---|---|---|"]
    for profile, (played, away, panels) in results.items():
        ratio = "%.1fx" % (away / played) if played else "-"
        lines.append("| %s | %.0f | %.0f | %d | %s |" % (profile, played, away, panels, ratio))
    lines.append("")
    lines.append("Earnings while away for a player who plays 10 minutes every 2 hours for a day, "
                 "from a first start: the autoplay closes the game after each 10 minutes of play, "
                 "comes back 1 h 50 min later on the wall clock and taps Collect; each panel pays "
                 "the pace of the bricks dug over the last five minutes played for the time away "
                 "(at most 8 h). Money spent on purchases as the profile buys.")
    return "\n".join(lines) + "\n"


def html_table(text):
    rows = [line for line in text.splitlines() if line.startswith("|")]
    cells = [[html.escape(c.strip()) for c in line.strip("|").split("|")] for line in rows]
    head = "".join("<th>%s</th>" % c for c in cells[0])
    body = "".join("<tr>%s</tr>" % "".join("<td>%s</td>" % c for c in row) for row in cells[2:])
    return head, body


def second_html(second_md):
    if not second_md:
        return ""
    head, body = html_table(second_md)
    notes = "</p><p>".join(html.escape(line) for line in second_md.splitlines()
                           if line and not line.startswith("|"))
    return "<h2>The second contract</h2><table><tr>%s</tr>%s</table><p>%s</p>" % (head, body,
                                                                               notes)


def write_page(out, table_md, files, args, quarry, buildings, second_md=""):
    head, body = html_table(table_md)
    figures = "".join('<figure><img src="%s" alt="%s"><figcaption>%s</figcaption></figure>'
                      % (name, name, html.escape(caption)) for name, caption in files)
    page = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Regolith balance report</title>
<style>body{font-family:sans-serif;max-width:60em;margin:2em auto;color:#333}
table{border-collapse:collapse;font-size:90%%}td,th{border:1px solid #ccc;padding:.3em .5em}
img{max-width:100%%}figure{margin:2em 0}</style></head><body>
<h1>Regolith balance report</h1>
<p>The three autoplay players from a first start, seed %d, each until its city of %d buildings is
complete or %g virtual hours have passed. The quarry holds %d dig bricks. Regenerate with
<code>scripts/balance</code>; what it says is in README.md beside this page.</p>
<table><tr>%s</tr>%s</table>
<p>%s</p>
%s
%s
</body></html>
""" % (args.seed, buildings, args.hours, quarry, head, body,
       "</p><p>".join(html.escape(line) for line in table_md.splitlines()
                      if line and not line.startswith("|")), second_html(second_md), figures)
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as file:
        file.write(page)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--hours", type=float, default=24)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", default=os.path.join(ROOT, "docs", "balance"))
    parser.add_argument("--work", default=os.path.join(ROOT, "build", "balance"))
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "regolith"))
    parser.add_argument("--profiles", default=",".join(PROFILES))
    parser.add_argument("--from-csv", action="store_true",
                        help="make the report from the CSVs already in --work, without playing")
    args = parser.parse_args(argv)
    profiles = [p for p in args.profiles.split(",") if p]
    quarry, buildings = site_size()
    if args.from_csv:
        timelines = {p: read_timeline(os.path.join(args.work, p + ".csv")) for p in profiles}
    else:
        timelines = run_players(args, profiles, buildings)
        run_away_players(args, profiles)
    contracts = {p: second_contract(rows, buildings) for p, rows in timelines.items()}
    # Everything else is the first contract's, from a first start to the signing.
    timelines = {p: split_contracts(rows)[0] for p, rows in timelines.items()}
    table = summary(timelines, buildings, quarry)
    table_md = table_text(table, args.hours)
    second_md = second_contract_text(contracts)
    away = away_results(args, profiles)
    if away:
        table_md += "\n" + away_lines(away)
    os.makedirs(args.out, exist_ok=True)
    files = plot(timelines, buildings, quarry, args.out)
    with open(os.path.join(args.out, "table.md"), "w", encoding="utf-8") as file:
        file.write(table_md)
        file.write("\n## The second contract\n\n" + second_md)
    with open(os.path.join(args.out, "summary.json"), "w", encoding="utf-8") as file:
        json.dump({"seed": args.seed, "hours": args.hours, "quarry": quarry,
                   "buildings": buildings, "profiles": table, "second contract": contracts},
                  file, indent=1, sort_keys=True)
        file.write("\n")
    write_page(args.out, table_md, files, args, quarry, buildings, second_md)
    sys.stdout.write(table_md + "\n" + second_md)
    sys.stdout.write("report: %s\n" % os.path.join(args.out, "index.html"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
