#!/usr/bin/env python3
"""The play-test report: the bot plays levels with several seeds in parallel and the figures of
every run, the heroes' figures and the coin economy go into report/index.html (tables and
gnuplot plots) and CSV files beside it."""

import argparse
import csv
import html
import json
import math
import os
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor, as_completed
from pathlib import Path

LEVELS_PER_MODE = 20
MODES = (1, 2, 3)
SCENES = {1: "Game", 2: "Game2", 3: "Game3"}
FIELDS = ["mode", "level", "seed", "hero", "outcome", "clear_seconds", "damage_taken",
          "hits_landed", "specials_used", "deaths", "retries", "coins_earned", "wall_seconds"]
METRICS = [("clear_seconds", "clear time (game s)"), ("damage_taken", "damage taken (hp)"),
           ("hits_landed", "hits landed"), ("specials_used", "specials used"),
           ("deaths", "deaths"), ("retries", "retries")]
# A run whose seed failed is played again with these seeds added, one after the other.
RETRY_SEED_STEP = 1000


def level_range(text):
    first, _, last = text.partition("-")
    a, b = int(first), int(last or first)
    if not 0 <= a <= b <= 59:
        raise argparse.ArgumentTypeError(f"levels {text}: expected A-B within 0-59")
    return list(range(a, b + 1))


def int_list(text):
    return [int(x) for x in text.split(",") if x]


def mode_of(level):
    return level // LEVELS_PER_MODE + 1


def play_once(binary, level, seed, hero):
    """One headless bot run; returns its summary (the game's --report object)."""
    with tempfile.TemporaryDirectory(prefix="playtest") as tmp:
        report = Path(tmp) / "run.json"
        command = [binary, "--headless", "--scene", SCENES[mode_of(level)], "--mode",
                   str(mode_of(level)), "--level", str(level), "--autoplay", "--seed", str(seed),
                   "--report", str(report)]
        if hero:
            command += ["--hero", str(hero)]
        done = subprocess.run(command, capture_output=True, text=True, check=False)
        if not report.exists():
            raise RuntimeError(f"{' '.join(command)}: no summary (status {done.returncode}): "
                               f"{done.stderr.strip()[-400:]}")
        return json.loads(report.read_text())


def play(binary, level, seed, hero, retries):
    """Plays a level until the bot clears it or `retries` further seeds failed too. The row
    holds the last attempt's figures with the deaths of every attempt and the retries made."""
    began = time.monotonic()
    deaths = 0
    for attempt in range(retries + 1):
        run = play_once(binary, level, seed + attempt * RETRY_SEED_STEP, hero)
        deaths += run["deaths"]
        if run["outcome"] == "completed":
            break
    run.update(seed=seed, deaths=deaths, retries=attempt, clear_seconds=round(run["clear_seconds"], 2),
               wall_seconds=round(time.monotonic() - began, 2))
    return {k: run[k] for k in FIELDS}


def mean(values):
    values = list(values)
    return sum(values) / len(values) if values else float("nan")


def run_all(args, jobs):
    """Every (level, seed) run and the hero sample, in parallel; a progress line per level."""
    tasks = [(level, seed, None) for level in args.levels for seed in range(1, args.seeds + 1)]
    hero_levels = [lv for lv in args.hero_levels if lv in args.levels]
    # The default hero's runs stand for Hero1 in the sample.
    tasks += [(level, seed, hero) for level in hero_levels for hero in range(2, 7)
              for seed in range(1, args.seeds + 1)]
    left = {}
    for level, _, _ in tasks:
        left[level] = left.get(level, 0) + 1
    rows, done_levels = [], 0
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = [pool.submit(play, args.binary, lv, s, h, args.retries) for lv, s, h in tasks]
        for future in as_completed(futures):
            row = future.result()
            rows.append(row)
            left[row["level"]] -= 1
            if left[row["level"]]:
                continue
            done_levels += 1
            mine = [r for r in rows if r["level"] == row["level"]]
            cleared = sum(r["outcome"] == "completed" for r in mine)
            print(f"playtest: level {row['level']} (mode {row['mode']}): {cleared}/{len(mine)} "
                  f"runs cleared, clear time {mean(r['clear_seconds'] for r in mine):.1f} s, "
                  f"damage taken {mean(r['damage_taken'] for r in mine):.0f} "
                  f"[{done_levels}/{len(left)} levels]", flush=True)
    rows.sort(key=lambda r: (r["level"], r["hero"], r["seed"]))
    return rows


def write_csv(path, fields, rows):
    with open(path, "w", newline="") as f:
        writer = csv.DictWriter(f, fieldnames=fields)
        writer.writeheader()
        writer.writerows(rows)


def per_level(rows):
    """Mean figures of each level's default-hero runs."""
    table = []
    for level in sorted({r["level"] for r in rows}):
        mine = [r for r in rows if r["level"] == level]
        entry = {"mode": mode_of(level), "level": level, "runs": len(mine),
                 "cleared": sum(r["outcome"] == "completed" for r in mine)}
        for key, _ in METRICS:
            entry[key] = round(mean(r[key] for r in mine), 2)
        table.append(entry)
    return table


def gnuplot(script):
    done = subprocess.run(["gnuplot"], input=script, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"gnuplot failed: {done.stderr.strip()}")


def plot_levels(out, table):
    """One PNG per figure: the level within its mode against the figure, a line per mode."""
    data = out / "levels.dat"
    # gnuplot counts only blocks that hold points, so only the modes played are written.
    played = [m for m in MODES if any(e["mode"] == m for e in table)]
    with open(data, "w") as f:
        for mode in played:
            f.write(f"# mode {mode}\n")
            for e in (e for e in table if e["mode"] == mode):
                f.write(" ".join(str(e[k]) for k in ["level"] + [m for m, _ in METRICS]) + "\n")
            f.write("\n\n")
    names = []
    for column, (key, label) in enumerate(METRICS, start=2):
        name = f"{key}.png"
        lines = ", ".join(
            f"'{data}' index {i} using ($1-{(m - 1) * LEVELS_PER_MODE}+1):{column} "
            f"with linespoints title 'mode {m}'"
            for i, m in enumerate(played))
        gnuplot(f"set terminal pngcairo size 720,400\nset output '{out / name}'\n"
                f"set title '{label} by level'\nset xlabel 'level of the mode'\n"
                f"set ylabel '{label}'\nset key top left\nset grid\nset xrange [0:21]\n"
                f"set yrange [0:*]\nplot {lines}\n")
        names.append((name, label))
    return names


def load_json(path):
    try:
        return json.loads(Path(path).read_text())
    except (OSError, ValueError):
        return None


def hero_figures(assets):
    """Each hero prefab's figures: health, movement, and the damage of its attacks."""
    heroes = []
    for n in range(1, 7):
        prefab = load_json(Path(assets) / "prefabs" / f"Hero{n}.json")
        if not prefab:
            continue
        parts = {c["type"]: c for c in prefab.get("components", [])}
        move, combat = parts.get("PlayerMovement", {}), parts.get("PlayerCombat", {})

        def chain(name):
            blows = combat.get(name, [])
            time_spent = sum(b.get("duration", 0) for b in blows)
            hurt = sum(b.get("damage", 0) for b in blows)
            return hurt, (hurt / time_spent if time_spent else 0)

        specials = [combat.get(f"BUYANIMATION{k}", {}).get("damage", 0) for k in range(1, 7)]
        punch, punch_rate = chain("PunchCombo")
        kick, kick_rate = chain("KickCombo")
        heroes.append({
            "hero": f"Hero{n}", "health": parts.get("HealthSystem", {}).get("MaxHp", ""),
            "walk_speed": move.get("walkSpeed", "default"),
            "jump_force": move.get("JumpForce", "default"),
            "punch_chain": punch, "punch_per_s": round(punch_rate, 2),
            "kick_chain": kick, "kick_per_s": round(kick_rate, 2),
            "jump_kick": combat.get("JumpKickData", {}).get("damage", ""),
            "combo_special": combat.get("ComboHit", {}).get("damage", ""),
            "special_moves": "/".join(str(d) for d in specials)})
    return heroes


def economy(path):
    """The game's economy file (the one the store, the wheel, the level's end and the ad rewards
    read): its figures and the names of those it lacks."""
    data = load_json(path) or {}
    missing = [what for key, what in (
        ("levelReward", "the level reward"), ("heroes", "hero prices"),
        ("environments", "environment prices"), ("abilities", "ability prices"),
        ("wheel", "the spin wheel's prizes"), ("adRewards", "the rewarded ads' payouts"))
        if key not in data]
    return data, missing


def economy_rows(data, level_seconds):
    """For each purchase, after how many levels and hours of play its price is in reach: by
    level rewards alone, and with the wheel's expected prize every `everyHours` (its segments
    are equal, so the mean prize) and the end-of-level ad (DoubleUpCoins) of every level
    added."""
    level_reward = data.get("levelReward", 0)
    wheel = data.get("wheel", {})
    prizes = wheel.get("prizes", [])
    wheel_ev = mean(prizes) if prizes else 0
    wheel_hours = wheel.get("everyHours")
    ad_per_level = data.get("adRewards", {}).get("DoubleUpCoins", 0)
    per_hour_levels = 3600 / level_seconds if level_seconds else 0
    per_hour_all = (per_hour_levels * (level_reward + ad_per_level)
                    + (wheel_ev / wheel_hours if wheel_hours else 0))
    rows = []
    for kind in ("heroes", "environments", "abilities"):
        for item in data.get(kind, []):
            price = item["price"]
            if not price:
                continue
            hours_levels = price / (per_hour_levels * level_reward) if level_reward else math.inf
            hours_all = price / per_hour_all if per_hour_all else math.inf
            rows.append({"kind": kind, "name": item["name"], "price": price,
                         "levels": math.ceil(price / level_reward) if level_reward else "never",
                         "hours": round(hours_levels, 2),
                         "levels_with_wheel_and_ads": math.ceil(hours_all * per_hour_levels)
                         if math.isfinite(hours_all) else "never",
                         "hours_with_wheel_and_ads": round(hours_all, 2)})
    return rows, {"level_reward": level_reward, "level_seconds": round(level_seconds, 1),
                  "wheel_expected_prize": round(wheel_ev, 1), "wheel_every_hours": wheel_hours,
                  "ad_reward_per_level": ad_per_level,
                  "coins_per_hour_levels": round(per_hour_levels * level_reward),
                  "coins_per_hour_all": round(per_hour_all)}


def plot_economy(out, rows, summary):
    """Coins over hours of play, by level rewards alone and with the wheel and ads, with each
    price as a horizontal line."""
    reach = [r["hours"] for r in rows if math.isfinite(r["hours"])]
    hours = max(reach) * 1.2 if reach else 1
    coins = f"[0:{max(r['price'] for r in rows) * 1.3}]" if rows else "[0:*]"
    # Purchases of one price share a line and a label, so their names do not overprint.
    names = {}
    for r in rows:
        names.setdefault(r["price"], []).append(r["name"])
    prices = "".join(
        f"set arrow from 0,{price} to {hours},{price} nohead dt 2 lw 1.5 lc rgb '#b04040'\n"
        f"set label '{', '.join(named)}' at {hours * 0.01},{price} offset 0,0.5 font ',8'\n"
        for price, named in names.items())
    gnuplot(f"set terminal pngcairo size 720,400\nset output '{out / 'economy.png'}'\n"
            f"set title 'coins earned against prices'\nset xlabel 'hours of play'\n"
            f"set ylabel 'coins'\nset key bottom right\nset grid\nset xrange [0:{hours}]\n"
            f"set yrange {coins}\n{prices}"
            f"plot {summary['coins_per_hour_levels']}*x title 'level rewards', "
            f"{summary['coins_per_hour_all']}*x title 'with the wheel and an ad a level'\n")
    return "economy.png"


def html_table(rows, fields=None):
    if not rows:
        return "<p>none</p>"
    fields = fields or list(rows[0])
    head = "".join(f"<th>{html.escape(f)}</th>" for f in fields)
    body = "".join(
        "<tr>" + "".join(f"<td>{html.escape(str(r.get(f, '')))}</td>" for f in fields) + "</tr>"
        for r in rows)
    return f"<table><tr>{head}</tr>{body}</table>"


def hero_clear_times(rows, prices):
    """Each hero's mean clear time and damage taken on the sample levels (the levels some other
    hero than Hero1 played), and the cheaper heroes (by the economy's `prices`) it is strictly
    worse than: slower and hurt more on average."""
    levels = sorted({r["level"] for r in rows if r["hero"] != "Hero1"})
    sample = [r for r in rows if r["level"] in levels]
    table = []
    for hero in sorted({r["hero"] for r in sample}, key=lambda h: (prices.get(h, 0), h)):
        entry = {"hero": hero, "price": prices.get(hero, "")}
        for level in levels:
            mine = [r for r in sample if r["hero"] == hero and r["level"] == level]
            lost = sum(r["outcome"] != "completed" for r in mine)
            entry[f"level {level}"] = (f"{mean(r['clear_seconds'] for r in mine):.1f} s, "
                                       f"{mean(r['damage_taken'] for r in mine):.0f} hp"
                                       + (f", {lost} lost" if lost else ""))
        mine = [r for r in sample if r["hero"] == hero]
        entry["mean clear time"] = round(mean(r["clear_seconds"] for r in mine), 1)
        entry["mean damage taken"] = round(mean(r["damage_taken"] for r in mine), 1)
        entry["strictly worse than"] = " ".join(
            e["hero"] for e in table if e["price"] != entry["price"]
            and e["mean clear time"] <= entry["mean clear time"]
            and e["mean damage taken"] <= entry["mean damage taken"]) or "none"
        table.append(entry)
    return table


def rising(table):
    """Whether difficulty rises within each mode: the levels whose clear time or damage taken
    fell more than 20% below the level before, and whether the boss level (the mode's last)
    has the highest of each."""
    checks = []
    for mode in MODES:
        mine = [e for e in table if e["mode"] == mode]
        if not mine:
            continue
        for key, label in METRICS[:2]:
            dips = [f"{b['level']} ({b[key] / a[key] - 1:+.0%})" for a, b in zip(mine, mine[1:])
                    if a[key] and b[key] < 0.8 * a[key]]
            boss = [e for e in mine if e["level"] % LEVELS_PER_MODE == LEVELS_PER_MODE - 1]
            hardest = ("not played" if not boss else
                       "yes" if boss[0][key] >= max(e[key] for e in mine) else "no")
            checks.append({"mode": mode, "figure": label,
                           "dips over 20%": ", ".join(dips) or "none",
                           "boss level the hardest": hardest})
    return checks


def write_report(args, rows, wall):
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    write_csv(out / "runs.csv", FIELDS, rows)
    default = [r for r in rows if r["hero"] == "Hero1"]
    table = per_level(default)
    write_csv(out / "levels.csv", list(table[0]) if table else ["level"], table)
    plots = plot_levels(out, table)
    heroes = hero_figures(args.assets)
    data, missing = economy(args.economy or Path(args.assets) / "data" / "Economy.json")
    level_seconds = mean(e["clear_seconds"] for e in table if e["cleared"])
    econ_rows, summary = economy_rows(data, level_seconds)
    paid = [r["coins_earned"] for r in default if r["outcome"] == "completed"]
    summary["paid_per_cleared_run"] = round(mean(paid)) if paid else "none cleared"
    write_csv(out / "economy.csv", list(econ_rows[0]) if econ_rows else ["kind"], econ_rows)
    econ_plot = plot_economy(out, econ_rows, summary)
    prices = {h["name"]: h["price"] for h in data.get("heroes", [])}
    missing_text = ("<p>Missing from the game's data files: "
                    + html.escape(", ".join(missing)) + ".</p>") if missing else ""
    images = "".join(f'<h3>{html.escape(label)}</h3><img src="{name}" alt="{html.escape(label)}">'
                     for name, label in plots)
    page = f"""<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Knuckle Lane play-test report</title>
<style>body{{font-family:sans-serif}}table{{border-collapse:collapse}}
td,th{{border:1px solid #999;padding:2px 6px;text-align:right}}</style></head><body>
<h1>Knuckle Lane play-test report</h1>
<p>{len(rows)} bot runs ({args.seeds} seed(s) a level, levels {args.levels[0]}-{args.levels[-1]},
up to {args.retries} retries with other seeds), {args.jobs} at a time, in {wall:.0f} s.
Raw figures: <a href="runs.csv">runs.csv</a>; per level: <a href="levels.csv">levels.csv</a>.</p>
<h2>Levels (means over the seeds)</h2>{html_table(table)}
<h2>Does difficulty rise?</h2>{html_table(rising(table))}
<h2>Plots</h2>{images}
<h2>Heroes</h2>{html_table(heroes)}
<h3>Clear time and damage taken per hero</h3>{html_table(hero_clear_times(rows, prices))}
<h2>Economy</h2>{html_table([summary])}{missing_text}
{html_table(econ_rows)}<p><a href="economy.csv">economy.csv</a></p>
<img src="{econ_plot}" alt="coins against prices">
</body></html>
"""
    (out / "index.html").write_text(page)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--binary", default="build/app/knucklelane")
    parser.add_argument("--assets", default="assets")
    parser.add_argument("--economy", help="prices and prizes (default ASSETS/data/Economy.json)")
    parser.add_argument("--out", default="report")
    # One run's damage taken varies by a third to a half of its mean: with ten seeds a level's
    # mean moves by about 13% between sets of seeds, and the report still takes under five
    # minutes on two cores.
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--levels", type=level_range, default=list(range(60)))
    parser.add_argument("--hero-levels", type=int_list, default=[5, 19, 30, 50],
                        help="levels every hero plays once (comma-separated; empty: none)")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    parser.add_argument("--retries", type=int, default=2)
    args = parser.parse_args()
    began = time.monotonic()
    try:
        rows = run_all(args, args.jobs)
        write_report(args, rows, time.monotonic() - began)
    except RuntimeError as e:
        print(f"playtest: {e}", file=sys.stderr)
        return 1
    print(f"playtest: {len(rows)} runs in {time.monotonic() - began:.0f} s; "
          f"report in {Path(args.out) / 'index.html'}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
