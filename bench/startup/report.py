"""The table of bench/startup/run.sh: the interleaved timings (interleave.py) and the figures
the script read from /proc, each beside its target where it has one."""
import json
import sys

FIRST_FRAME_TO_MINIMAL_SDL = 1.0
FIRST_FRAME_TO_MINIMAL_SDL_ENV = 1.1
FIRST_FRAME_TO_GTK3 = 0.6
IDLE_CPU_MS = 10.0


def timings(path):
    """Name -> (mean, standard deviation, median, min, runs) in milliseconds, and the ratios
    of the first program to each other one."""
    measured = json.load(open(path))
    result = {}
    for name, entry in measured["results"].items():
        result[name] = (entry["mean"] * 1000, entry["stddev"] * 1000, entry["median"] * 1000,
                        entry["min"] * 1000, len(entry["times"]))
    return result, measured["ratios"]


def timing_text(figures):
    mean, deviation, median, least, runs = figures
    return f"{mean:.1f} ms +- {deviation:.1f} (median {median:.1f}, min {least:.1f}, {runs} runs)"


def verdict(met):
    return "met" if met else "MISSED"


def main(first_path, close_path, idle_ns, idle_seconds, launcher_rss, peak_hwm, peak_rss,
         drawing_windows):
    first, ratios = timings(first_path)
    close, _ = timings(close_path)
    rows = [
        ("start to first frame: tessera", timing_text(first["tessera"]), ""),
        ("start to first frame: minimal SDL2", timing_text(first["minimal_sdl"]), ""),
        ("start to first frame: minimal SDL2, backend's start",
         timing_text(first["minimal_sdl_env"]), ""),
    ]
    if "gtk3" in first:
        rows.append(("start to first frame: GTK 3 window", timing_text(first["gtk3"]), ""))
    peers = [("minimal_sdl", "minimal SDL2", FIRST_FRAME_TO_MINIMAL_SDL),
             ("minimal_sdl_env", "minimal SDL2, backend's start", FIRST_FRAME_TO_MINIMAL_SDL_ENV)]
    if "gtk3" in first:
        peers.append(("gtk3", "GTK 3", FIRST_FRAME_TO_GTK3))
    for key, label, target in peers:
        median, mean = ratios[key]["median"], ratios[key]["mean"]
        rows.append((f"  tessera / {label} (medians, means)", f"{median:.2f}x, {mean:.2f}x",
                     f"<= {target}x {verdict(median <= target)}"))
    if "gtk3" not in first:
        rows.append(("  tessera / GTK 3", "not measured (no gtk+-3.0)", ""))
    rows += [
        ("start to exit, launcher closed", timing_text(close["tessera_close"]), ""),
        ("VmRSS, launcher only", f"{int(launcher_rss) / 1024:.1f} MiB", ""),
        (f"VmHWM, launcher + {drawing_windows} drawing windows", f"{int(peak_hwm) / 1024:.1f} MiB",
         "one click on each of the four buttons"),
        (f"VmRSS, launcher + {drawing_windows} drawing windows", f"{int(peak_rss) / 1024:.1f} MiB", ""),
    ]
    idle_ms = int(idle_ns) / 1e6
    rows.append((f"CPU time idling {idle_seconds} s after start-up", f"{idle_ms:.2f} ms",
                 f"< {IDLE_CPU_MS:g} ms {verdict(idle_ms < IDLE_CPU_MS)}"))
    width = max(len(row[0]) for row in rows)
    value_width = max(len(row[1]) for row in rows)
    for label, value, target in rows:
        print(f"{label:<{width}}  {value:<{value_width}}  {target}".rstrip())


if __name__ == "__main__":
    main(*sys.argv[1:])
