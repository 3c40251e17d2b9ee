#!/usr/bin/env python3
"""The frame-time profile of the golden whole-game replay.

Plays the replay headless with --frame-times and --trace-state (or reads the
files of an earlier run), prints p50, p99 and the worst frame per scene kind,
the ten worst frames with what the state trace shows on them, and writes a PNG
plot of the frame time over the whole run. Only the standard library is used.

usage: frame_profile.py [--build DIR] [--out DIR] [--cpu N] [--reuse]
"""
import argparse
import json
import os
import struct
import subprocess
import sys
import zlib

SCENES = {
    0: "Boot", 1: "Reset", 2: "Splash", 3: "Title", 4: "StageLoad", 5: "StageStart",
    6: "StageRestart", 7: "StagePlay", 8: "OpeningLoad", 9: "OpeningTalk",
    10: "StageTalkLoad", 11: "StageTalk", 13: "BossTalk", 14: "BossDefeatLoad",
    15: "BossDefeatTalk", 16: "Epilogue2Load", 17: "Epilogue2Talk", 18: "BossApproach",
    19: "BossFight", 22: "NextStage", 23: "FadeOut", 24: "Ending", 25: "GameOver",
    26: "Quit", 27: "PauseTalk", 28: "PauseStage", 29: "PauseBoss", 30: "ShooterLoad",
    31: "ShooterInit", 32: "ShooterTalkLoad", 33: "ShooterTalk", 34: "ShooterRestart",
    35: "ShooterPlay", 36: "ShooterDefeatLoad", 37: "ShooterDefeatTalk",
    38: "ShooterBossSetup", 39: "ShooterBossFight", 40: "Epilogue1Load",
    41: "Epilogue1Talk", 42: "ShooterFadeOut", 43: "PauseShooter",
}
PLAY = {7: "stage play", 19: "boss fight", 35: "shooting stage", 39: "shooting boss"}
# Scenes whose frame loads pictures, sounds or a stage.
LOADING = {0, 4, 8, 10, 14, 16, 30, 31, 32, 36, 38, 40}
# The budgets: play p99 and worst, loading worst (ms).
PLAY_P99, PLAY_WORST, LOAD_WORST = 3.0, 8.0, 33.0


def kind_of(scene):
    if scene in PLAY:
        return PLAY[scene]
    if scene in LOADING:
        return "loading"
    return "other"


def percentile(sorted_values, p):
    if not sorted_values:
        return 0.0
    index = min(len(sorted_values) - 1, max(0, int(round(p / 100.0 * len(sorted_values) + 0.5)) - 1))
    return sorted_values[index]


def read_times(path):
    frames = []
    with open(path) as f:
        next(f)
        for line in f:
            parts = line.split()
            if len(parts) >= 4:
                frame, scene, update, draw = map(int, parts[:4])
                frames.append((frame, scene, update / 1000.0, draw / 1000.0))
    return frames


def trace_lines(path, wanted):
    found = {}
    if not os.path.exists(path):
        return found
    with open(path) as f:
        for line in f:
            head = line[:40]
            start = head.find('"f":') + 4
            end = head.find(",", start)
            frame = int(head[start:end])
            if frame in wanted:
                found[frame] = json.loads(line)
    return found


def on_screen(state):
    if state is None:
        return "(no trace)"
    boss = state.get("boss", {})
    parts = [
        "effects %d" % state.get("effects", 0),
        "enemies %d" % len(state.get("enemies", [])),
        "bullets %d" % (state.get("enemyBullets", 0) + state.get("bossBullets", 0)),
        "shots %d" % state.get("shots", 0),
    ]
    if boss.get("state", 0):
        parts.append("boss state %d pattern %d" % (boss["state"], boss.get("pattern", 0)))
    parts.append("stage %d sceneFrame %d" % (state.get("stage", 0), state.get("sceneFrame", 0)))
    return ", ".join(parts)


# --- a small PNG plot -------------------------------------------------------

COLOURS = {
    "stage play": (40, 110, 220), "boss fight": (220, 60, 40), "shooting stage": (40, 170, 60),
    "shooting boss": (200, 120, 0), "loading": (150, 60, 190), "other": (120, 120, 120),
}


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def plot(path, frames, top_ms=20.0, width=1400, height=420):
    pixels = bytearray([255]) * (width * height * 3)

    def put(x, y, colour):
        if 0 <= x < width and 0 <= y < height:
            i = (y * width + x) * 3
            pixels[i:i + 3] = bytes(colour)

    def y_of(ms):
        return height - 1 - int(min(ms, top_ms) / top_ms * (height - 1))

    # Budget lines: 3 ms and 8 ms for play, 16.7 ms a frame.
    for ms, colour in ((3.0, (170, 220, 170)), (8.0, (240, 200, 120)), (16.7, (240, 150, 150))):
        for x in range(0, width, 2):
            put(x, y_of(ms), colour)
    for ms in range(0, int(top_ms) + 1, 5):
        for x in range(0, 8):
            put(x, y_of(ms), (0, 0, 0))
    n = len(frames)
    if n == 0:
        write_png(path, width, height, pixels)
        return
    # Each column shows the worst frame and the median of the frames it covers.
    for x in range(width):
        lo = x * n // width
        hi = max(lo + 1, (x + 1) * n // width)
        chunk = frames[lo:hi]
        worst = max(chunk, key=lambda f: f[2] + f[3])
        totals = sorted(f[2] + f[3] for f in chunk)
        colour = COLOURS[kind_of(worst[1])]
        for y in range(y_of(worst[2] + worst[3]), height):
            put(x, y, colour)
        median_y = y_of(totals[len(totals) // 2])
        for y in range(median_y, height):
            put(x, y, tuple(c // 2 for c in colour))
    write_png(path, width, height, pixels)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--out", default=None)
    parser.add_argument("--cpu", default="0", help="run pinned to this core (taskset); '' for none")
    parser.add_argument("--reuse", action="store_true", help="read the files of the last run")
    args = parser.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(args.build)
    out = os.path.abspath(args.out or os.path.join(build, "profile"))
    os.makedirs(out, exist_ok=True)
    times_path = os.path.join(out, "frame_times.txt")
    trace_path = os.path.join(out, "trace.jsonl")
    if not args.reuse:
        command = [os.path.join(build, "pelune"), "--headless", "--seed", "1", "--replay",
                   os.path.join(root, "tests", "replays", "whole_game.txt"), "--data",
                   os.path.join(build, "content"), "--trace-state", trace_path, "--frame-times",
                   times_path]
        if args.cpu and subprocess.run(["which", "taskset"], capture_output=True).returncode == 0:
            command = ["taskset", "-c", args.cpu] + command
        print("running:", " ".join(command), flush=True)
        result = subprocess.run(command)
        if result.returncode != 0:
            print("the game exited with status %d" % result.returncode, file=sys.stderr)
            return 1
    frames = read_times(times_path)
    by_kind = {}
    for f in frames:
        by_kind.setdefault(kind_of(f[1]), []).append(f)
    print("\n%-15s %7s %8s %8s %8s %9s  %s" % ("scene kind", "frames", "p50 ms", "p99 ms",
                                               "worst ms", "at frame", "budget"))
    verdicts = []
    for kind in list(PLAY.values()) + ["loading", "other"]:
        chunk = by_kind.get(kind, [])
        if not chunk:
            continue
        totals = sorted(f[2] + f[3] for f in chunk)
        worst = max(chunk, key=lambda f: f[2] + f[3])
        p50, p99, top = percentile(totals, 50), percentile(totals, 99), worst[2] + worst[3]
        if kind in PLAY.values():
            ok = p99 <= PLAY_P99 and top <= PLAY_WORST
            budget = "p99<=%g worst<=%g: %s" % (PLAY_P99, PLAY_WORST, "ok" if ok else "OVER")
        elif kind == "loading":
            ok = top <= LOAD_WORST
            budget = "worst<=%g: %s" % (LOAD_WORST, "ok" if ok else "OVER")
        else:
            ok, budget = True, ""
        verdicts.append(ok)
        print("%-15s %7d %8.2f %8.2f %8.2f %9d  %s" % (kind, len(chunk), p50, p99, top, worst[0],
                                                      budget))
    worst_ten = sorted(frames, key=lambda f: f[2] + f[3], reverse=True)[:10]
    states = trace_lines(trace_path, {f[0] for f in worst_ten})
    print("\nten worst frames:")
    print("%8s %-18s %8s %8s %8s  %s" % ("frame", "scene", "total", "update", "draw", "on screen"))
    for f in worst_ten:
        print("%8d %-18s %8.2f %8.2f %8.2f  %s" % (f[0], SCENES.get(f[1], str(f[1])), f[2] + f[3],
                                                   f[2], f[3], on_screen(states.get(f[0]))))
    png = os.path.join(out, "frame_times.png")
    plot(png, frames)
    print("\nplot: %s (frame time over the run, 0..20 ms; column = worst frame, darker = median;"
          " lines at 3, 8 and 16.7 ms)" % png)
    print("all budgets met" if all(verdicts) else "some budgets not met")
    return 0


if __name__ == "__main__":
    sys.exit(main())
