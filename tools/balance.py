#!/usr/bin/python3
"""The balance report: the bot plays a grid of styles headless, and one HTML page shows how the
stages went (catch rate by stage band, stage lengths, coins over stages) with the table behind it.

    tools/balance.py --binary build/release/cribsheet --out build/balance [--stages 100] [--strict]

Each run is `cribsheet --headless --autoplay --stages N --seed S` with its own empty data folder;
the bot prints one line per stage and a JSON summary, which is all this reads. The runs go in
parallel. --strict exits 1 when a target in TARGETS is missed (the page says so either way).
"""
import argparse
import concurrent.futures
import csv
import html
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

import matplotlib

matplotlib.use("Agg")  # files only: no display needed
import matplotlib.pyplot as plt  # noqa: E402

# name, extra arguments for the bot
GRID = [
    ("risk 0", ["--bot-risk", "0"]),
    ("risk 0.1", ["--bot-risk", "0.1"]),
    ("risk 0.25", ["--bot-risk", "0.25"]),
    ("risk 0.5", ["--bot-risk", "0.5"]),
    ("risk 1", ["--bot-risk", "1"]),
    ("reactive 0.3 s", ["--bot-style", "reactive", "--bot-reaction", "0.3"]),
    ("reactive 1.5 s", ["--bot-style", "reactive", "--bot-reaction", "1.5"]),
]
BANDS = [(1, 10), (11, 20), (21, 30), (31, 50), (51, 100), (101, None)]
STAGE_LINE = re.compile(r"stage (\d+): (won|caught), score (\d+)/(\d+), ([0-9.]+) s(?:, coins (-?\d+))?$")


def band_name(lo, hi):
    return f"{lo}+" if hi is None else f"{lo}-{hi}"


def in_band(stage, lo, hi):
    return stage >= lo and (hi is None or stage <= hi)


def play(binary, name, extra, stages, seed):
    """One run of the bot: its stages and summary, or why there are none."""
    with tempfile.TemporaryDirectory(prefix="cs_balance_") as data:
        cmd = [binary, "--headless", "--autoplay", "--stages", str(stages), "--seed", str(seed),
               "--data-dir", data, "--time-url", ""] + extra
        try:
            proc = subprocess.run(cmd, capture_output=True, text=True, timeout=3600)
        except subprocess.TimeoutExpired:
            return {"name": name, "error": "did not finish within an hour"}
    if proc.returncode != 0:
        last = (proc.stderr.strip().splitlines() or ["no message"])[-1]
        return {"name": name, "error": f"exit {proc.returncode}: {last}"}
    rows, summary = [], None
    for line in proc.stdout.splitlines():
        m = STAGE_LINE.match(line.strip())
        if m:
            rows.append({"stage": int(m[1]), "won": m[2] == "won", "score": int(m[3]), "questions": int(m[4]),
                         "seconds": float(m[5]), "coins": int(m[6]) if m[6] is not None else None})
        elif line.startswith("{"):
            summary = json.loads(line)
    if summary is None or not rows:
        return {"name": name, "error": "the bot printed no stages or no summary"}
    return {"name": name, "rows": rows, "summary": summary}


def coins_after(run):
    """Coins after each stage played, in order (a retry counts as a stage played): a stage's line
    shows the coins before its own reward, so the next line (or the summary) shows what it paid."""
    rows = run["rows"]
    if any(r["coins"] is None for r in rows):
        return None
    after = [r["coins"] for r in rows[1:]] + [run["summary"].get("coins")]
    return list(enumerate(after, start=1))


def figures(run):
    rows = run["rows"]
    secs = [r["seconds"] for r in rows]
    f = {"stages": len(rows), "won": sum(r["won"] for r in rows)}
    f["won_pct"] = 100.0 * f["won"] / len(rows)
    f["mean_s"] = statistics.mean(secs)
    f["median_s"] = statistics.median(secs)
    f["p10_s"], f["p90_s"] = (statistics.quantiles(secs, n=10)[0], statistics.quantiles(secs, n=10)[-1]) \
        if len(secs) >= 2 else (secs[0], secs[0])
    for lo, hi in BANDS:
        band = [r for r in rows if in_band(r["stage"], lo, hi)]
        f["caught_" + band_name(lo, hi)] = (100.0 * sum(not r["won"] for r in band) / len(band)) if band else None
    f["coins"] = run["summary"].get("coins")
    f["ads_mid_question"] = run["summary"].get("ads_mid_question")
    return f


def check_targets(by_name):
    """The targets the game's balance is held to: (what, met or None when it cannot be told)."""
    out = []

    def fig(name):
        run = by_name.get(name)
        return figures(run) if run and "rows" in run else None

    careful = fig("risk 0")
    out.append(("risk 0: at least 95 % of stages won", careful["won_pct"] >= 95.0 if careful else None))
    out.append(("risk 0: mean stage 30-60 s", 30.0 <= careful["mean_s"] <= 60.0 if careful else None))
    half = fig("risk 0.5")
    early = half and half["caught_1-10"]
    late = half and half["caught_21-30"]
    out.append(("risk 0.5: 30-60 % caught in stages 1-10", None if early is None else 30.0 <= early <= 60.0))
    out.append(("risk 0.5: more caught in stages 21-30 than in 1-10",
                None if early is None or late is None else late > early))
    quick = fig("reactive 0.3 s")
    out.append(("reactive 0.3 s: never caught", quick["won"] == quick["stages"] if quick else None))
    slow = fig("reactive 1.5 s")
    out.append(("reactive 1.5 s: caught sometimes", slow["won"] < slow["stages"] if slow else None))
    mids = [figures(r)["ads_mid_question"] for r in by_name.values() if "rows" in r]
    known = [m for m in mids if m is not None]
    out.append(("no advert opened while a question waited for an answer, in any run",
                (all(m == 0 for m in known) if known else None)))
    return [(what, None if met is None else bool(met)) for what, met in out]


def fmt(v, digits=1):
    if v is None:
        return "–"
    return f"{v:.{digits}f}" if isinstance(v, float) else str(v)


def plots(runs, out):
    ok = [r for r in runs if "rows" in r]
    names = []
    # Catch rate by stage band
    fig, ax = plt.subplots(figsize=(8, 4.5))
    labels = [band_name(lo, hi) for lo, hi in BANDS]
    for r in ok:
        f = figures(r)
        ys = [f["caught_" + b] for b in labels]
        xs = [i for i, y in enumerate(ys) if y is not None]
        ax.plot(xs, [ys[i] for i in xs], marker="o", label=r["name"])
    ax.set_xticks(range(len(labels)), labels)
    ax.set_xlabel("stages")
    ax.set_ylabel("caught (% of stages)")
    ax.set_ylim(0, 100)
    ax.set_title("Catch rate by stage band")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "catch_by_band.png"), dpi=100)
    plt.close(fig)
    names.append(("catch_by_band.png", "Catch rate by stage band"))
    # Stage length distribution
    fig, ax = plt.subplots(figsize=(8, 4.5))
    ax.boxplot([[row["seconds"] for row in r["rows"]] for r in ok], labels=[r["name"] for r in ok], vert=True)
    ax.axhspan(30, 60, color="green", alpha=0.08, label="30-60 s")
    ax.set_ylabel("stage length (s of game time)")
    ax.set_title("Stage length")
    ax.tick_params(axis="x", labelsize=8)
    ax.grid(alpha=0.3, axis="y")
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "stage_length.png"), dpi=100)
    plt.close(fig)
    names.append(("stage_length.png", "Stage length distribution"))
    # Coins over stages
    fig, ax = plt.subplots(figsize=(8, 4.5))
    drew = False
    for r in ok:
        pts = coins_after(r)
        if pts:
            ax.plot([p[0] for p in pts], [p[1] for p in pts], label=r["name"])
            drew = True
    ax.set_xlabel("stages played")
    ax.set_ylabel("coins after the stage")
    ax.set_title("Coins over stages" + ("" if drew else " (the bot's lines carry no coins)"))
    ax.grid(alpha=0.3)
    if drew:
        ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "coins.png"), dpi=100)
    plt.close(fig)
    names.append(("coins.png", "Coins over stages"))
    return names


def write_report(runs, targets, out, args):
    cols = ["stages", "won", "won_pct", "mean_s", "median_s", "p10_s", "p90_s"] + \
           ["caught_" + band_name(lo, hi) for lo, hi in BANDS] + ["coins", "ads_mid_question"]
    with open(os.path.join(out, "table.csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["run"] + cols)
        for r in runs:
            if "rows" in r:
                fg = figures(r)
                w.writerow([r["name"]] + [fg[c] for c in cols])
    with open(os.path.join(out, "stages.csv"), "w", newline="") as f:
        w = csv.writer(f)
        w.writerow(["run", "stage", "won", "score", "questions", "seconds", "coins_before_reward"])
        for r in runs:
            for row in r.get("rows", []):
                w.writerow([r["name"], row["stage"], int(row["won"]), row["score"], row["questions"], row["seconds"],
                            row["coins"]])
    images = plots(runs, out)
    e = html.escape
    parts = ["<!doctype html><meta charset='utf-8'><title>CribSheet balance</title>",
             "<style>body{font-family:sans-serif;max-width:60em;margin:2em auto;padding:0 1em}"
             "table{border-collapse:collapse;font-size:90%}td,th{border:1px solid #ccc;padding:.2em .5em;"
             "text-align:right}th:first-child,td:first-child{text-align:left}.met{color:#070}.missed{color:#b00}"
             "img{max-width:100%}</style>",
             "<h1>Balance</h1>",
             f"<p>{e(str(args.stages))} stages per run, headless, seed {e(str(args.seed))}, "
             f"binary <code>{e(args.binary)}</code>. Stage lengths are seconds of game time, from the tap "
             "that starts the stage to the catch or the last answer.</p>",
             "<h2>Targets</h2><ul>"]
    for what, met in targets:
        cls, word = ("met", "met") if met else (("missed", "missed") if met is False else ("", "cannot tell"))
        parts.append(f"<li class='{cls}'>{e(what)}: <b>{word}</b></li>")
    parts.append("</ul><h2>Table</h2><table><tr><th>run</th>" + "".join(f"<th>{e(c)}</th>" for c in cols) + "</tr>")
    for r in runs:
        if "rows" in r:
            fg = figures(r)
            parts.append(f"<tr><td>{e(r['name'])}</td>" + "".join(f"<td>{e(fmt(fg[c]))}</td>" for c in cols) + "</tr>")
        else:
            parts.append(f"<tr><td>{e(r['name'])}</td><td colspan='{len(cols)}'>{e(r['error'])}</td></tr>")
    parts.append("</table><p>caught_A-B: % of the stages numbered A to B that ended in a catch. "
                 "The data: <a href='table.csv'>table.csv</a>, <a href='stages.csv'>stages.csv</a>.</p>")
    for file, title in images:
        parts.append(f"<h2>{e(title)}</h2><img src='{e(file)}' alt='{e(title)}'>")
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write("\n".join(parts) + "\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", default="build/release/cribsheet")
    ap.add_argument("--out", default="build/balance")
    ap.add_argument("--stages", type=int, default=100)
    ap.add_argument("--seed", type=int, default=5)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--strict", action="store_true", help="exit 1 when a target is missed")
    args = ap.parse_args()
    if args.stages < 1:
        ap.error("--stages must be at least 1")
    os.makedirs(args.out, exist_ok=True)
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        runs = list(pool.map(lambda g: play(args.binary, g[0], g[1], args.stages, args.seed), GRID))
    by_name = {r["name"]: r for r in runs}
    targets = check_targets(by_name)
    write_report(runs, targets, args.out, args)
    for r in runs:
        if "error" in r:
            print(f"balance: {r['name']}: {r['error']}", file=sys.stderr)
        else:
            fg = figures(r)
            print(f"balance: {r['name']}: won {fg['won']}/{fg['stages']}, mean stage {fg['mean_s']:.1f} s, "
                  f"caught 1-10 {fmt(fg['caught_1-10'])} %, 21-30 {fmt(fg['caught_21-30'])} %, "
                  f"ads_mid_question {fmt(fg['ads_mid_question'])}")
    for what, met in targets:
        print(f"balance: {'met' if met else 'MISSED' if met is False else 'cannot tell'}: {what}")
    print(f"balance: wrote {os.path.join(args.out, 'index.html')}")
    return 1 if args.strict and any(met is False for _, met in targets) else 0


if __name__ == "__main__":
    sys.exit(main())
