#!/usr/bin/env python3
"""Measures what the programs cost while they wait and how fast they answer,
side by side with cwcp, a curses Morse trainer (`cwcp -s n`, no sound).

Each program runs in a pseudo-terminal of 80x25 made here, and is measured
from /proc and strace:

  start     exec to the first screen drawn (the last byte before the output
            goes quiet for 50 ms)
  cpu       CPU time of all threads over an idle window, in % of one core
  wakeups   voluntary context switches of all threads per second at idle
            (each is a sleep that ended); the busiest threads are named
  syscalls  system calls per second at idle (strace -c -f), and how many failed
  rss       resident memory at idle
  key       a key written to the terminal until the first byte comes back
  key-sys   system calls the program makes per key
  quit      the quit key written until the process has gone

Every figure is the min / median / max of several runs, and the median as a
ratio to the peer's. Beside the key latency: the pty's own floor, a program
that only echoes (stty raw; cat) in the same pseudo-terminal.

Then (sounding.py) through a PulseAudio server of the bench's own whose null
sink is recorded (parec of its monitor): the keyer at a level sounding a line
typed ahead at once, that line pre-rendered and played by pacat, and the peer
`cw` (unixcw) sending it, each on a quiet machine and under
`stress-ng --cpu $(nproc)`: tones found against those expected (holes split
tones), the worst onset error in steps (1/582.6 s) and how many onsets are
more than a step off, key to tone (the first key opening the stream, and a
key with it open), CPU and wake-ups of every thread while sounding and for 3 s
after, RSS after the first tone; and the
sound path's own latency (a tone written to a connected pacat until
recorded). Last, under a private Xvfb, the window front end (--window) at
idle: the tutor's menu, a district map, the keyer's sending screen.

The run takes about ten minutes.

Usage: bench.py [--runs N] [--idle SECONDS] [--text LETTERS] [--level N] [--wpm N] BIN_DIR
"""

import argparse
import fcntl
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

DOWN = b"\x1bOB"
UP = b"\x1bOA"


class Session:
    """A program in a pseudo-terminal of 80x25."""

    def __init__(self, argv, cwd, env=None):
        env = dict(env or os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("TMUX", None)
        self.started = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.chdir(cwd)
            os.execvpe(argv[0], argv, env)
        self.pid, self.fd = pid, fd
        self.exit_status = None

    def read_until_quiet(self, quiet, timeout=10.0):
        """Reads until nothing has come for `quiet` s; when the last byte came."""
        last = None
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                break
            try:
                data = os.read(self.fd, 65536)
            except OSError:
                break
            if not data:
                break
            last = time.perf_counter()
        return last

    def send(self, data):
        os.write(self.fd, data)

    def key_latency(self, key, gap):
        """Writes `key`; seconds until the first byte comes back (None: none).
        Then lets the program finish what the key started for `gap` s."""
        self.read_until_quiet(0.05)
        sent = time.perf_counter()
        self.send(key)
        ready, _, _ = select.select([self.fd], [], [], 1.0)
        answered = time.perf_counter()
        self.read_until_quiet(gap)
        return answered - sent if ready else None

    def wait_exit(self, timeout=5.0):
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            # The terminal's output must be read, or a program that draws on
            # its way out blocks.
            select.select([self.fd], [], [], 0.001)
            try:
                os.read(self.fd, 65536)
            except OSError:
                pass
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.exit_status = status
                return time.perf_counter()
        return None

    def close(self):
        if self.exit_status is None:
            try:
                os.kill(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
            except (ProcessLookupError, ChildProcessError):
                pass
        os.close(self.fd)


def threads(pid):
    """{tid: (name, cpu ns, voluntary switches)} of the process now."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        base = f"/proc/{pid}/task/{tid}"
        try:
            with open(f"{base}/comm") as f:
                name = f.read().strip()
            with open(f"{base}/schedstat") as f:
                cpu_ns = int(f.read().split()[0])
            with open(f"{base}/status") as f:
                status = f.read()
        except OSError:
            continue
        voluntary = int(re.search(r"voluntary_ctxt_switches:\s+(\d+)", status).group(1))
        out[tid] = (name, cpu_ns, voluntary)
    return out


def idle_window(pid, seconds):
    before = threads(pid)
    time.sleep(seconds)
    return thread_costs(pid, before, threads(pid), seconds)


def thread_costs(pid, before, after, seconds):
    """CPU in % of a core, wake-ups per second and those by thread between
    two readings of threads() `seconds` apart."""
    cpu = 0
    wakeups = {}
    for tid, (name, cpu_ns, voluntary) in after.items():
        _, cpu0, vol0 = before.get(tid, (name, 0, 0))
        cpu += cpu_ns - cpu0
        key = "main" if tid == str(pid) else name
        wakeups[key] = wakeups.get(key, 0) + (voluntary - vol0) / seconds
    return cpu / (seconds * 1e9) * 100, sum(wakeups.values()), wakeups


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(re.search(r"VmRSS:\s+(\d+)", f.read()).group(1)) / 1024


def strace_counts(pid, action):
    """Runs `action` with strace -c -f on the process: {syscall: (calls, errors)}."""
    with tempfile.NamedTemporaryFile(suffix=".strace", delete=False) as f:
        path = f.name
    tracer = subprocess.Popen(["strace", "-f", "-c", "-o", path, "-p", str(pid)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.3)  # attached
    action()
    tracer.send_signal(signal.SIGINT)
    tracer.wait(timeout=10)
    counts = {}
    with open(path) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 5 and fields[0][0].isdigit() and fields[-1] != "total":
                calls = int(fields[3])
                errors = int(fields[4]) if len(fields) == 6 else 0
                counts[fields[-1]] = (calls, errors)
    os.unlink(path)
    return counts


class Program:
    def __init__(self, name, argv, cwd, enter=(), key_series=(DOWN, UP), key_gap=0.15,
                 quit_keys=(), quit=b""):
        self.name, self.argv, self.cwd = name, argv, cwd
        self.enter = enter            # keys to the screen measured, after start
        self.key_series = key_series  # keys pressed in turn for the latency
        self.key_gap = key_gap        # seconds after each, for the work it starts
        self.quit_keys = quit_keys    # keys before the one that quits
        self.quit = quit


def measure(program, idle_seconds, keys):
    figures = {}
    s = Session(program.argv, program.cwd)
    try:
        # The first burst of output: a clock that turns a second later is not
        # part of it.
        drawn = s.read_until_quiet(0.05)
        figures["start"] = (drawn - s.started) * 1000 if drawn else None
        s.read_until_quiet(0.3)
        for key in program.enter:
            s.send(key)
            s.read_until_quiet(0.3)
        time.sleep(1.0)
        cpu, wakeups, by_thread = idle_window(s.pid, idle_seconds)
        figures["cpu"], figures["wakeups"] = cpu, wakeups
        figures["threads"] = by_thread
        figures["rss"] = rss_mb(s.pid)

        def idle():
            time.sleep(idle_seconds)
        counts = strace_counts(s.pid, idle)
        figures["syscalls"] = sum(c for c, _ in counts.values()) / idle_seconds
        figures["failed"] = sum(e for _, e in counts.values()) / idle_seconds
        figures["idle_calls"] = {k: c / idle_seconds for k, (c, _) in counts.items()}

        latencies = []
        for i in range(keys):
            latency = s.key_latency(program.key_series[i % len(program.key_series)],
                                    program.key_gap)
            if latency is not None:
                latencies.append(latency * 1000)
        figures["key"] = statistics.median(latencies) if latencies else None

        def press():
            for i in range(8):
                s.key_latency(program.key_series[i % len(program.key_series)], program.key_gap)
        counts = strace_counts(s.pid, press)
        figures["key_sys"] = sum(c for c, _ in counts.values()) / 8
        figures["key_calls"] = {k: c / 8 for k, (c, _) in counts.items()}

        for key in program.quit_keys:
            s.send(key)
            s.read_until_quiet(0.3)
        sent = time.perf_counter()
        s.send(program.quit)
        gone = s.wait_exit()
        figures["quit"] = (gone - sent) * 1000 if gone else None
    finally:
        s.close()
    return figures


ROWS = [
    # key, label, unit, limit (None: the peer's median), format
    ("cpu", "idle CPU", "%", 0.05, "{:.3f}"),
    ("wakeups", "idle wake-ups", "/s", 2, "{:.1f}"),
    ("syscalls", "idle syscalls", "/s", 3, "{:.1f}"),
    ("failed", "idle failed syscalls", "/s", 0, "{:.1f}"),
    ("rss", "RSS", "MB", 8, "{:.1f}"),
    ("start", "exec to screen drawn", "ms", 15, "{:.1f}"),
    ("quit", "quit to exit", "ms", 20, "{:.1f}"),
    ("key", "key to first byte back", "ms", None, "{:.2f}"),
    ("key_sys", "syscalls per key", "", None, "{:.0f}"),
]


def spread(values, fmt):
    values = [v for v in values if v is not None]
    if not values:
        return "n/a", None
    med = statistics.median(values)
    return "/".join(fmt.format(v) for v in (min(values), med, max(values))), med


def report(results, peer_name):
    names = list(results)
    peer = {key: spread([r[key] for r in results[peer_name]], fmt)[1]
            for key, _, _, _, fmt in ROWS}
    width = 30
    print()
    print("min/median/max of %d runs; ratio = median / %s's median" %
          (len(results[peer_name]), peer_name))
    header = "%-26s %8s" % ("figure", "limit")
    for name in names:
        header += "  %-*s" % (width, name)
    print(header)
    over = []
    for key, label, unit, limit, fmt in ROWS:
        limit_value = limit if limit is not None else peer[key]
        limit_text = ("<= " + fmt.format(limit_value)) if limit_value is not None else "-"
        line = "%-26s %8s" % ((label + (" (" + unit + ")" if unit else ""))[:26], limit_text)
        for name in names:
            text, med = spread([r[key] for r in results[name]], fmt)
            if name != peer_name and med is not None and peer[key]:
                text += " x%.2f" % (med / peer[key])
            if name != peer_name and med is not None and limit_value is not None \
                    and med > limit_value:
                text += " !"
                over.append((name, label))
            line += "  %-*s" % (width, text)
        print(line)
    print()
    for name in names:
        last = results[name][-1]
        busy = sorted(last["threads"].items(), key=lambda kv: -kv[1])
        print("%s: idle wake-ups by thread: %s" % (
            name, ", ".join("%s %.1f" % kv for kv in busy if kv[1] > 0) or "none"))
        calls = sorted(last["idle_calls"].items(), key=lambda kv: -kv[1])
        print("%s: idle syscalls/s: %s" % (
            name, ", ".join("%s %.1f" % kv for kv in calls[:6]) or "none"))
        calls = sorted(last["key_calls"].items(), key=lambda kv: -kv[1])
        print("%s: syscalls per key: %s" % (
            name, ", ".join("%s %.1f" % kv for kv in calls[:6]) or "none"))
    print()
    if over:
        print("Over the limit (!): " + "; ".join("%s %s" % o for o in over))
    else:
        print("Every figure at or under its limit.")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("bin_dir")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--idle", type=float, default=4.0)
    parser.add_argument("--keys", type=int, default=12)
    parser.add_argument("--text", default="paris" * 4,
                        help="the line typed ahead to the keyer and cw (letters)")
    parser.add_argument("--level", type=int, default=1, choices=(1, 2, 3))
    parser.add_argument("--wpm", type=int, default=11,
                        help="cw's speed (11: a dot of 109 ms, near level 1's 113 ms)")
    args = parser.parse_args()
    bin_dir = os.path.abspath(args.bin_dir)
    for tool in ("strace", "cwcp"):
        if not shutil.which(tool):
            sys.exit("bench: %s is missing" % tool)

    programs = [Program("tutor", [os.path.join(bin_dir, "tutor")], bin_dir,
                        quit_keys=(b"S",), quit=b"\r")]
    keyer = os.path.join(bin_dir, "keyer")
    if os.access(keyer, os.X_OK):
        # The sending screen, from the level menu, its Caps Lock reminder taken
        # away by a key; each letter typed there is echoed and sounded (the
        # next waits for the Morse to end, and so would the quit key).
        programs.append(Program("keyer", [keyer], bin_dir, enter=(b"\r", b"x"),
                                key_series=(b"e", b"t"), key_gap=1.0, quit=b"\x1b"))
    else:
        print("bench: no keyer in %s; the tutor alone" % bin_dir)
    peer = Program("cwcp", ["cwcp", "-s", "n"], bin_dir, quit=b"\x1b[24~")
    programs.append(peer)

    results = {p.name: [] for p in programs}
    for run in range(args.runs):
        for p in programs:
            print("run %d/%d: %s" % (run + 1, args.runs, p.name), flush=True)
            results[p.name].append(measure(p, args.idle, args.keys))
    report(results, peer.name)

    sys.dont_write_bytecode = True  # no __pycache__ in the source tree
    import sounding  # noqa: E402 (it imports this file's Session)
    floor = sounding.pty_floor(args.keys)
    text, _ = spread(floor, "{:.2f}")
    print("pty floor (a program that only echoes, stty raw; cat): key to byte back %s ms" % text)
    print("  beside: %s" % ", ".join(
        "%s %s ms" % (name, spread([r["key"] for r in results[name]], "{:.2f}")[0])
        for name in results))
    missing = sounding.tools_missing()
    if missing:
        print("bench: %s missing: no sound or window figures" % ", ".join(missing))
        return
    sounding.report_sound_and_window(args, bin_dir, keyer if os.access(keyer, os.X_OK) else None)


if __name__ == "__main__":
    main()
