#!/usr/bin/env python3
"""The page's frame times around each change of music, with the standard
library only:

  music_frames.py TRACE FRAME_TIMES [AFTER]

TRACE is the state trace the game wrote (--trace-state), FRAME_TIMES its
frame-time file (--frame-times). For every frame where the trace's "music"
names a new track, prints the worst frame (update plus drawing) from that
frame to AFTER frames later (default 120, time enough for a track to
decode a slice per frame) and the worst frame of the whole run after the
first. A report, not a verdict: the page's figures depend on the machine.
Exit status 1 only when the files cannot be read together.
"""
import json
import sys


def main(trace_path, times_path, after=120):
    changes, previous = [], None
    with open(trace_path, encoding="utf-8") as trace:
        for line in trace:
            frame = json.loads(line)
            music = frame.get("music")
            if music and music != previous:
                changes.append((frame["f"], music))
            previous = music
    cost = {}
    with open(times_path, encoding="utf-8") as times:
        next(times)  # the header
        for line in times:
            fields = line.split()
            cost[int(fields[0])] = (int(fields[2]) + int(fields[3])) / 1000.0
    if not cost or not changes:
        print("no frame times or no music in the trace")
        return 1
    for frame, music in changes:
        window = [f for f in range(frame, frame + after + 1) if f in cost]
        worst = max(window, key=lambda f: cost[f])
        print(f"music {music} from frame {frame}: worst frame {worst}, {cost[worst]:.2f} ms"
              f" (frames {frame}..{frame + after})")
    rest = [f for f in cost if f > 0]
    worst = max(rest, key=lambda f: cost[f])
    print(f"whole run after the boot frame: worst frame {worst}, {cost[worst]:.2f} ms;"
          f" {sum(1 for f in rest if cost[f] > 16)} frames over 16 ms")
    return 0


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], *(int(a) for a in sys.argv[3:])))
