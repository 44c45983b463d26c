#!/usr/bin/env python3
"""Writes docs/PERFORMANCE.md from the JSON output of loupe_bench (Google Benchmark).

Every benchmark in the output is listed; those that are measured against a peer (the plain
memory operation that bounds them, or a goal) get the ratio of their time to the peer's.

    tools/performance_report.py BENCH.json docs/PERFORMANCE.md

scripts/bench builds and runs the benchmarks and calls this.
"""

import json
import os
import re
import statistics
import subprocess
import sys

PILLOW = "Pillow tafi3.pcx"

# name: (group, peer benchmark or None, goal or None, what it shows). A goal is ("ratio", r): at
# most r times the peer's time, or ("ns", t): at most t nanoseconds.
BENCHMARKS = {
    "BM_DemoFrame": ("Demonstration", "BM_DemoFramePhysicalLimit", ("ratio", 1.3),
                     "one frame of the animation loop (lens, view, block put back, move, polls) "
                     "with a free video bus (--speed max); goal: within 1.3x of its peer"),
    "BM_DemoFramePhysicalLimit": ("Demonstration", None, None,
                                  "memcpy of the view's 610 x 470 bytes plus three 150 x 150 copies"),
    "BM_ConvexLens150": ("Convex lens", "BM_ThreePlainCopies150", ("ns", 2700.0),
                         "draw_convex_lens at size 150, zoom 1.5, over a 640 x 800 picture; goal: at most "
                         "0.12 ns per output pixel (2.7 us for its 22,500)"),
    "BM_ConvexLens150PixelByPixel": ("Convex lens", "BM_ConvexLens150", None,
                                     "the same lens without byte shuffles, pixel by pixel, as on an x86 processor "
                                     "without SSSE3 (the page shuffles with WebAssembly's SIMD)"),
    "BM_ConvexLensSize": ("Convex lens", None, None,
                          "draw_convex_lens at the size given, zoom 1.5; goal: at most 0.25 ns per output "
                          "pixel, and no step above 1.3x between neighbouring sizes"),
    "BM_ThreePlainCopies150": ("Convex lens", None, None, "three memcpy passes over 150 x 150 bytes"),
    "BM_PutBufferViewDemoView": ("Raster", "BM_MemcpyDemoViewBulk", ("ratio", 1.1),
                                 "the loop's 610 x 470 view to the banked screen; goal: within 1.1x of its peer"),
    "BM_GetScreenRectDemoView": ("Raster", "BM_MemcpyDemoViewBulk", ("ratio", 2.0),
                                 "the view's 610 x 470 rectangle read from the screen into an image through the "
                                 "read bank; goal: within 2x of its peer"),
    "BM_MemcpyDemoViewRows": ("Raster", None, None, "the same rows copied into ordinary memory, a memcpy a row"),
    "BM_MemcpyDemoViewBulk": ("Raster", None, None, "the view's bytes in one memcpy"),
    "BM_FillScreenRectFullScreen": ("Raster", "BM_MemsetFullScreen", None, "fill_screen_rect of the whole screen"),
    "BM_MemsetFullScreen": ("Raster", None, None, "memset of 640 x 480 bytes"),
    "BM_PutScreenRectTransparent150": ("Raster", "BM_BufferPutRectTransparent150", None,
                                       "transparent 150 x 150 put to the banked screen"),
    "BM_BufferPutRectTransparent150": ("Raster", None, None, "the same into the large image"),
    "BM_DrawLineDiagonal": ("Raster", None, None, "a 640-pixel line through all banks"),
    "BM_DrawBezierDepth0": ("Raster", None, None, "a Bezier curve across the screen"),
    "BM_LoadPcxPicture640x800": ("Raster", None, None, "load_pcx_picture of a synthetic 640 x 800 file"),
    "BM_LoadPcxPicturePadded639x800": ("Raster", "BM_LoadPcxPicture640x800", None,
                                       "the same picture 639 pixels wide, each line padded to 640 bytes"),
    "BM_LoadPcxTafi3": ("Raster", PILLOW, ("ratio", 1 / 3),
                        "load_pcx_picture of the demonstration's picture (data/tafi3.pcx); goal: at least 3x "
                        "faster than Pillow"),
    PILLOW: ("Raster", None, None, "Pillow's Image.open and load of the same file, measured by this report"),
    "BM_GifKeptFrameLens": ("Recording", None, ("ns", 162_000.0),
                            "a kept frame of a GIF recording (the changed rectangle found and coded): the lens "
                            "moving over data/tafi3.pcx; goal: half the 324 us that giflib's coder took"),
    "BM_GifKeptFrameScrolling": ("Recording", None, ("ns", 1_300_000.0),
                                 "the same with the picture scrolling under the lens, so the whole screen "
                                 "changes; goal: half the 2.6 ms that giflib's coder took"),
    "BM_fill_screen_rect_full": ("Display", "BM_memset_same_bytes", None, "fill_screen_rect of the whole screen"),
    "BM_clear_screen": ("Display", "BM_memset_same_bytes", None, "clear_screen at 640 x 480"),
    "BM_memset_same_bytes": ("Display", None, None, "memset of the screen's bytes"),
    "BM_put_screen_image": ("Display", "BM_memcpy_same_bytes", ("ratio", 1.3),
                            "a full-screen image to the banked screen; goal: within 1.3x of its peer"),
    "BM_memcpy_same_bytes": ("Display", None, None, "memcpy of the screen's bytes"),
    "BM_select_bank": ("Display", None, None, "one bank change"),
    "BM_MixedStringOnBankedScreen": ("Text", "BM_MixedStringIntoImage", None,
                                     "a 40-character mixed string on the banked screen"),
    "BM_MixedStringIntoImage": ("Text", None, None, "the same string into a memory image"),
    "BM_ComposeSyllableIntoImage": ("Text", None, ("ns", 100.0),
                                    "one three-glyph syllable into an image; goal: under 100 ns"),
}

GROUP_ORDER = ["Demonstration", "Convex lens", "Raster", "Display", "Text", "Recording", "Other"]
UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def nanoseconds(entry):
    return entry["real_time"] * UNIT_NS[entry.get("time_unit", "ns")]


def readable_time(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.1f} us"
    return f"{ns:.1f} ns"


def readable_rate(value, unit=""):
    for factor, prefix in ((1e9, "G"), (1e6, "M"), (1e3, "k")):
        if value >= factor:
            return f"{value / factor:.2f} {prefix}{unit}"
    return f"{value:.1f} {unit}".rstrip()


def counters(entry):
    """The rates and counters that Google Benchmark reports beside the time."""
    shown = []
    if "bytes_per_second" in entry:
        shown.append(readable_rate(entry["bytes_per_second"], "B/s"))
    if "items_per_second" in entry:
        shown.append(readable_rate(entry["items_per_second"], "items/s"))
    skip = {"bytes_per_second", "items_per_second"}
    standard = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
                "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index",
                "aggregate_name", "aggregate_unit", "label", "error_occurred", "error_message"}
    for key, value in entry.items():
        if key in standard or key in skip or not isinstance(value, (int, float)):
            continue
        if key == "per_pixel":
            shown.append(f"{value * 1e9:.2f} ns/pixel")
        elif key.endswith("_per_second"):
            shown.append(f"{readable_rate(value)} {key[:-len('_per_second')].replace('_', ' ')}/s")
        else:
            shown.append(f"{key} {value:g}")
    return ", ".join(shown)


def benchmark_name(entry):
    """The benchmark with its arguments (BM_ConvexLensSize/257), without Google Benchmark's own suffixes."""
    name = entry["run_name"] if "run_name" in entry else entry["name"]
    return re.sub(r"/(repeats|iterations|min_time|real_time|manual_time)(:[^/]*)?", "", name)


def described(name):
    """The table's entry for a benchmark, or for its family when it has arguments."""
    return BENCHMARKS.get(name) or BENCHMARKS.get(name.split("/")[0]) or ("Other", None, None, "(not described in the report's table)")


def pillow_nanoseconds(path, repetitions=20):
    """Pillow's median time to open and decode the file, from whichever Python has Pillow."""
    code = ("import statistics, sys, time\nfrom PIL import Image\nImage.open(sys.argv[1]).load()\nt = []\n"
            f"for _ in range({repetitions}):\n"
            "    s = time.perf_counter_ns(); Image.open(sys.argv[1]).load(); t.append(time.perf_counter_ns() - s)\n"
            "print(statistics.median(t), min(t), max(t))")
    for python in dict.fromkeys([sys.executable, "/usr/bin/python3"]):
        try:
            out = subprocess.run([python, "-c", code, path], capture_output=True, text=True, timeout=120)
        except OSError:
            continue
        if out.returncode == 0:
            median, low, high = (float(v) for v in out.stdout.split())
            return median, low, high, repetitions
    return None


def results(report):
    """One entry per benchmark: the median of the repetitions, or the single run."""
    by_name = {}
    for entry in report["benchmarks"]:
        if entry.get("error_occurred"):
            continue
        base = benchmark_name(entry)
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                by_name[base] = entry
        elif base not in by_name or by_name[base].get("run_type") != "aggregate":
            by_name.setdefault(base, entry)
    return by_name


def spreads(report):
    """For each benchmark, the times of its repetitions in nanoseconds: (min, median, max, count)."""
    times = {}
    for entry in report["benchmarks"]:
        if entry.get("error_occurred") or entry.get("run_type") == "aggregate":
            continue
        times.setdefault(benchmark_name(entry), []).append(nanoseconds(entry))
    return {name: (min(t), statistics.median(t), max(t), len(t)) for name, t in times.items()}


def processor_name():
    """The host processor's model name, where the system tells it."""
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "an unnamed processor"


def machine_lines(context, spread):
    """Where and how the figures were measured, and how far the repetitions strayed."""
    load = context.get("load_avg") or []
    load_text = ", ".join(f"{value:.1f}" for value in load) if load else "not reported"
    pinned = os.environ.get("LOUPE_BENCH_CPU")
    lines = [
        f"Measured on {processor_name()} ({context.get('num_cpus', '?')} CPUs at "
        f"{context.get('mhz_per_cpu', '?')} MHz), host `{context.get('host_name', '?')}`, "
        f"{context.get('date', '')[:16].replace('T', ' ')}; build type "
        f"{context.get('library_build_type', '?')} of the benchmark library, Loupe built as Release"
        + (f"; the benchmarks pinned to CPU {pinned} with `taskset`" if pinned else "") + ".",
        f"Load average at the start (1, 5, 15 minutes): {load_text}.",
    ]
    if spread:
        count = max(s[3] for s in spread.values())
        widths = sorted((s[2] / s[0] - 1.0, name) for name, s in spread.items() if s[0] > 0)
        middle = widths[len(widths) // 2][0]
        widest = widths[-1]
        lines.append(
            f"Times are medians of {count} repetitions; the Spread column gives the fastest and the slowest. "
            f"The slowest repetition was {middle * 100:.0f}% above the fastest for the middle benchmark, "
            f"{widest[0] * 100:.0f}% for the widest (`{widest[1]}`).")
    return lines


def kept_notes():
    """The notes of tools/performance_notes.md, by the heading of the section they go under."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "performance_notes.md")
    try:
        with open(path) as f:
            text = f.read()
    except OSError:
        return {}
    return {m.group(1): m.group(2).strip() for m in re.finditer(r"^## ([^\n]+)\n(.*?)(?=^## |\Z)", text, re.S | re.M)}


def main(json_path, markdown_path):
    with open(json_path) as f:
        report = json.load(f)
    found = results(report)
    spread = spreads(report)
    context = report.get("context", {})
    machine = machine_lines(context, spread)
    if "BM_LoadPcxTafi3" in found:
        picture = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "tafi3.pcx")
        pillow = pillow_nanoseconds(picture)
        if pillow:
            found[PILLOW] = {"real_time": pillow[0], "time_unit": "ns"}
            spread[PILLOW] = (pillow[1], pillow[0], pillow[2], pillow[3])

    notes = kept_notes()
    lines = [
        "# Performance",
        "",
        "Every benchmark of `bench/` (Google Benchmark, `loupe_bench`), with the ratio of its time to",
        "its peer: the plain memory operation that bounds it, measured in the same run. The emulated",
        "machine runs with a free video bus, free port accesses and the host's own processor (as",
        "`--speed max` at the host's speed), so the times are the system's own work plus the emulation's",
        "overhead. Regenerate this file with:",
        "",
        "    scripts/bench",
        "",
    ] + machine + [""]
    groups = {}
    for name in found:
        group = described(name)[0]
        groups.setdefault(group, []).append(name)
    for group in GROUP_ORDER:
        if group not in groups:
            continue
        lines += [f"## {group}", "",
                  "| Benchmark | Time | Spread | Rates | Peer | Ratio | What it measures |",
                  "|---|---|---|---|---|---|---|"]
        for name in groups[group]:
            _, peer, goal, what = described(name)
            time = nanoseconds(found[name])
            ratio = ""
            peer_text = ""
            if peer and peer in found:
                ratio = f"{time / nanoseconds(found[peer]):.2f}x"
                peer_text = f"`{peer}`"
            elif peer:
                peer_text = f"`{peer}` (not run)"
            elif goal and goal[0] == "ns":
                ratio = f"{time / goal[1]:.2f}x of goal"
                peer_text = f"goal {readable_time(goal[1])}"
            low_high = ""
            if name in spread and spread[name][3] > 1:
                low_high = f"{readable_time(spread[name][0])} .. {readable_time(spread[name][2])}"
            lines.append(f"| `{name}` | {readable_time(time)} | {low_high} | {counters(found[name])} | {peer_text} "
                         f"| {ratio} | {what} |")
        lines.append("")
        if group in notes:
            lines += [notes[group], ""]
    lines += ["## Goals", ""]
    for name, (_, peer, goal, _) in BENCHMARKS.items():
        if not goal or name not in found:
            continue
        time = nanoseconds(found[name])
        if goal[0] == "ratio" and peer in found:
            value = time / nanoseconds(found[peer])
            verdict = "met" if value <= goal[1] else "not met"
            fastest = ""
            if name in spread and peer in spread and spread[name][3] > 1:
                fastest = f" (fastest repetitions: {spread[name][0] / spread[peer][0]:.2f}x)"
            lines.append(f"- `{name}`: {value:.2f}x its peer{fastest}, goal at most {goal[1]:.3g}x: {verdict}.")
        elif goal[0] == "ns":
            verdict = "met" if time <= goal[1] else "not met"
            lines.append(f"- `{name}`: {readable_time(time)}, goal at most {readable_time(goal[1])}: {verdict}.")
    sizes = sorted((int(name.split("/")[1]), nanoseconds(found[name])) for name in found
                   if name.startswith("BM_ConvexLensSize/"))
    if sizes:
        per_pixel = [(n, t / (n * n)) for n, t in sizes]
        worst = max(p for _, p in per_pixel)
        steps = [(b[1] / a[1], a[0], b[0]) for a, b in zip(per_pixel, per_pixel[1:])]
        step = max(steps) if steps else (1.0, 0, 0)
        verdict = "met" if worst <= 0.25 and step[0] <= 1.3 else "not met"
        lines.append(f"- `BM_ConvexLensSize`: at most {worst:.3f} ns per pixel from {sizes[0][0]} to {sizes[-1][0]} pixels, "
                     f"the largest step {step[0]:.2f}x (from {step[1]} to {step[2]}), goal at most 0.25 ns and "
                     f"1.3x: {verdict}.")
    lines.append("")
    missing = [name for name in BENCHMARKS if name not in found and name != "BM_ConvexLensSize"]
    if missing:
        lines += ["Not in this run: " + ", ".join(f"`{n}`" for n in missing) + ".", ""]
    # The window's CPU figures and the start-up times come from scripts/measure-window-cpu and
    # scripts/measure-start-up: kept as they are.
    try:
        with open(markdown_path) as f:
            previous = f.read()
    except OSError:
        previous = ""
    for heading in ("The window", "Start-up"):
        start = previous.find(f"\n## {heading}\n")
        if start >= 0:
            end = previous.find("\n## ", start + 1)
            lines += [previous[start + 1:end if end >= 0 else len(previous)].rstrip("\n"), ""]
    # The browser's figures come from another tool (tests/web/measure.mjs): kept as they are.
    try:
        with open(markdown_path) as f:
            browser = re.search(r"## In the browser\n.*?<!-- end of the browser's figures -->\n?", f.read(), re.S)
    except OSError:
        browser = None
    if browser:
        lines += [browser.group(0)]
    with open(markdown_path, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
