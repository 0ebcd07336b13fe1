#!/usr/bin/env python3
"""Runs the play-test report on two levels of the second mode (so the plots hold no line of the
first) with one seed and checks what it wrote: a row per run in the raw CSV, a row per level in
the level table and the page, the plots, the heroes, and the purchases of a fixture economy (in
the game's schema) in reach after the levels its prices need."""

import csv
import subprocess
import sys
from pathlib import Path

binary, assets, out = sys.argv[1], sys.argv[2], Path(sys.argv[3])
fixture = Path(__file__).parent / "fixtures" / "Economy.json"
subprocess.run([sys.executable, Path(__file__).parent / "playtest.py", "--binary", binary,
                "--assets", assets, "--economy", fixture, "--out", out, "--levels", "20-21",
                "--seeds", "1", "--hero-levels", "21", "--jobs", "2"], check=True)

problems = []


def expect(ok, what):
    if not ok:
        problems.append(what)


runs = list(csv.DictReader(open(out / "runs.csv")))
played = sorted((r["level"], r["hero"]) for r in runs)
expect(played == [("20", "Hero1"), ("21", "Hero1")] + [("21", f"Hero{n}") for n in range(2, 7)],
       f"runs.csv holds {played}")
expect(all(r["outcome"] == "completed" and float(r["clear_seconds"]) > 0 and
           int(r["hits_landed"]) > 0 and r["coins_earned"] == "1000" for r in runs),
       f"a run did not clear, land a hit or earn its reward: {runs}")
levels = list(csv.DictReader(open(out / "levels.csv")))
expect([(r["level"], r["runs"]) for r in levels] == [("20", "1"), ("21", "1")],
       f"levels.csv holds {levels}")
page = (out / "index.html").read_text()
for name in ("clear_seconds", "damage_taken", "hits_landed", "specials_used", "deaths",
             "retries", "economy"):
    png = out / f"{name}.png"
    expect(png.exists() and png.read_bytes()[:4] == b"\x89PNG", f"{png} is not a PNG")
    expect(f'src="{name}.png"' in page, f"the page does not show {name}.png")
expect(page.count("<td>Hero") >= 12, "the page lacks the hero tables")
purchases = {r["name"]: r for r in csv.DictReader(open(out / "economy.csv"))}
# 1000 coins a level: 3000 after 3 levels, 4500 after 5, 10000 after 10, 2000 after 2.
expect({n: r["levels"] for n, r in purchases.items()} ==
       {"HeroA": "3", "HeroB": "5", "Street": "10", "Uppercut": "2"},
       f"economy.csv holds {purchases}")
expect(all(int(r["levels_with_wheel_and_ads"]) < int(r["levels"]) for r in purchases.values()),
       "the wheel and the ads do not bring purchases nearer")
for problem in problems:
    print(f"playtest_test: {problem}")
sys.exit(1 if problems else 0)
