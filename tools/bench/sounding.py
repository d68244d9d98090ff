"""The keyer sounding a typed-ahead line through the bench's sound server,
the peer `cw` through the same, the pty's own floor, and the window front
end's idle under Xvfb: the measurements bench.py adds to its table."""

import os
import select
import shutil
import subprocess
import time

import sound
from bench import DOWN, Session, rss_mb, thread_costs, threads


def drain(session, seconds):
    """Reads the terminal's output for `seconds`, so the program never blocks."""
    deadline = time.perf_counter() + seconds
    while True:
        left = deadline - time.perf_counter()
        if left <= 0:
            return
        ready, _, _ = select.select([session.fd], [], [], left)
        if ready:
            try:
                os.read(session.fd, 65536)
            except OSError:
                time.sleep(left)
                return


def morse_figures(samples, ideal):
    found = sound.tones(samples)
    errors = sound.onset_errors(found, ideal)
    shortest = min((n for _, n in found), default=0) / sound.RATE * 1000
    return {"tones": len(found), "expected": len(ideal),
            "onset": max(errors) if errors else None,
            "off": sum(1 for e in errors if e > 1.0),
            "shortest": shortest}


def keyer_sounding(keyer, bin_dir, server, text, level, after_seconds=3.0):
    """The keyer at `level` with `text` typed ahead at once on its sending
    screen: latency, cost while sounding and after, the Morse heard."""
    env = dict(server.env, SDL_AUDIODRIVER="pulseaudio")
    s = Session([keyer], bin_dir, env)
    figures = {}
    try:
        s.read_until_quiet(0.3)
        for key in [DOWN] * (level - 1) + [b"\r", b"x"]:
            s.send(key)
            s.read_until_quiet(0.3)
        recorder = sound.Recorder(server)
        recorder.wait_ready()
        before = threads(s.pid)
        sent = time.perf_counter()
        s.send(text.encode())
        heard = recorder.wait_sound(5.0)
        figures["latency"] = (heard - sent) * 1000 if heard else None
        figures["rss"] = rss_mb(s.pid)
        lasts = sound.keyer_seconds(text, level) + 0.3
        drain(s, sent + lasts - time.perf_counter())
        cpu, wakeups, by_thread = thread_costs(s.pid, before, threads(s.pid),
                                               time.perf_counter() - sent)
        figures.update(cpu=cpu, wakeups=wakeups, threads=by_thread)
        before = threads(s.pid)
        drain(s, after_seconds)
        cpu, wakeups, by_thread = thread_costs(s.pid, before, threads(s.pid), after_seconds)
        figures.update(after_cpu=cpu, after_wakeups=wakeups, after_threads=by_thread)
        figures.update(morse_figures(recorder.stop(), sound.keyer_onsets(text, level)))
        figures["latency_open"] = open_stream_latency(s, server, level)
        s.send(b"\x1b")
        s.wait_exit()
    finally:
        s.close()
    return figures


def open_stream_latency(session, server, level):
    """Key to tone with the stream already open: an "e" opens it, a second
    one follows a tenth of a second after the first has been sent whole (dot
    and gap), long before the stream pauses. The second onset is timed on
    the recording against the first, whose arrival was timed."""
    recorder = sound.Recorder(server)
    recorder.wait_ready()
    first_sent = time.perf_counter()
    session.send(b"e")
    heard = recorder.wait_sound(5.0)
    drain(session, first_sent + sound.keyer_seconds("e", level) + 0.1 - time.perf_counter())
    second_sent = time.perf_counter()
    session.send(b"e")
    drain(session, 0.4)
    samples = recorder.stop()
    loud = [i for i, v in enumerate(samples) if v > sound.THRESHOLD or v < -sound.THRESHOLD]
    if heard is None or not loud:
        return None
    second = next((i for i in loud if i > loud[0] + sound.RATE // 5), None)
    if second is None:
        return None
    first_ms = (heard - first_sent) * 1000
    return first_ms + ((second - loud[0]) / sound.RATE - (second_sent - first_sent)) * 1000


def cw_sounding(server, text, wpm):
    """The peer `cw` sending `text` at `wpm` (PARIS timing), 700 Hz."""
    figures = {}
    process = subprocess.Popen(["cw", "-s", "p", "-w", str(wpm), "-t", "700", "-e", "-m"],
                               env=server.env, stdin=subprocess.PIPE,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(0.5)  # started and connected
        recorder = sound.Recorder(server)
        recorder.wait_ready()
        before = threads(process.pid)
        sent = time.perf_counter()
        process.stdin.write(text.encode() + b"\n")
        process.stdin.flush()
        heard = recorder.wait_sound(5.0)
        figures["latency"] = (heard - sent) * 1000 if heard else None
        figures["rss"] = rss_mb(process.pid)
        ideal = sound.paris_onsets(text, wpm)
        lasts = (ideal[-1] / sound.STEP_HZ) + 1.2 / wpm * 3 + 0.3
        time.sleep(max(0.0, sent + lasts - time.perf_counter()))
        cpu, wakeups, by_thread = thread_costs(process.pid, before, threads(process.pid),
                                               time.perf_counter() - sent)
        figures.update(cpu=cpu, wakeups=wakeups, threads=by_thread)
        figures.update(morse_figures(recorder.stop(), ideal))
    finally:
        process.kill()
        process.wait()
    return figures


def rendered_sounding(server, text, level):
    """The keyer's line pre-rendered and played by pacat: what the sound
    path gives a client that is never late."""
    line = sound.rendered(text, level)
    figures = {}
    recorder = sound.Recorder(server)
    recorder.wait_ready()
    sent = time.perf_counter()
    player = subprocess.Popen(
        ["pacat", "--raw", "--format=s16le", "--rate=%d" % sound.RATE, "--channels=1",
         "--latency-msec=20", "-d", "capture"], env=server.env, stdin=subprocess.PIPE,
        stderr=subprocess.DEVNULL)
    try:
        player.stdin.write(line)
        player.stdin.close()
        player.wait(timeout=len(line) / 2 / sound.RATE + 30)
        time.sleep(0.3)
    finally:
        if player.poll() is None:
            player.kill()
            player.wait()
    heard = recorder.first_sound
    figures["latency"] = (heard - sent) * 1000 if heard else None
    figures.update(morse_figures(recorder.stop(), sound.keyer_onsets(text, level)))
    return figures


def pty_floor(keys=12):
    """Milliseconds from a key written to the pty until its byte comes back
    from a program that only echoes (raw mode, cat): what the pty costs."""
    s = Session(["sh", "-c", "stty raw -echo && exec cat"], "/")
    latencies = []
    try:
        time.sleep(0.3)
        s.read_until_quiet(0.05)
        for i in range(keys):
            latency = s.key_latency(b"et"[i % 2:i % 2 + 1], 0.05)
            if latency is not None:
                latencies.append(latency * 1000)
    finally:
        s.close()
    return latencies


class Display:
    """A private Xvfb display, found with -displayfd."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24",
             "-nolisten", "tcp"], pass_fds=(write_end,),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        ready, _, _ = select.select([read_end], [], [], 10)
        while ready:
            byte = os.read(read_end, 1)
            if not byte or byte == b"\n":
                break
            number += byte
        os.close(read_end)
        if not number:
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=":" + number.decode())

    def xdotool(self, *args, timeout=30):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                              timeout=timeout).stdout.strip()

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def window_idle(program, bin_dir, display, server, screens, idle_seconds):
    """The program with --window: the cost at idle on each of `screens`,
    (name, keys that lead there from the previous one)."""
    env = dict(display.env, **{"PULSE_SERVER": server.env["PULSE_SERVER"],
                               "SDL_AUDIODRIVER": "pulseaudio"})
    process = subprocess.Popen([os.path.join(bin_dir, program), "--window"], cwd=bin_dir,
                               env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    figures = {}
    try:
        window = display.xdotool("search", "--sync", "--onlyvisible", "--name", "^%s$" % program)
        window = window.split()[0] if window else ""
        if not window:
            return figures
        display.xdotool("windowfocus", "--sync", window)
        for name, keys in screens:
            if keys:
                display.xdotool("key", "--delay", "300", *keys)
            time.sleep(1.5)
            cpu, wakeups, by_thread = thread_costs(process.pid, *idle_span(process.pid,
                                                                           idle_seconds))
            figures[name] = {"cpu": cpu, "wakeups": wakeups, "threads": by_thread,
                             "rss": rss_mb(process.pid)}
    finally:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return figures


def idle_span(pid, seconds):
    before = threads(pid)
    time.sleep(seconds)
    return before, threads(pid), seconds


def tools_missing():
    return [t for t in ("pulseaudio", "parec", "pacat", "pactl", "stress-ng", "Xvfb", "xdotool")
            if not shutil.which(t)]


SOUND_ROWS = [
    # key, label, limit (None: none), format
    ("tones", "tones found", None, "{:.0f}"),
    ("onset", "worst onset error (steps)", 1.0, "{:.2f}"),
    ("off", "onsets off by > 1 step", 0, "{:.0f}"),
    ("shortest", "shortest tone (ms)", None, "{:.1f}"),
    ("latency", "key to tone, opening (ms)", 30, "{:.1f}"),
    ("latency_open", "key to tone, open (ms)", 30, "{:.1f}"),
    ("cpu", "CPU sounding (%)", None, "{:.2f}"),
    ("wakeups", "wake-ups sounding (/s)", None, "{:.0f}"),
    ("rss", "RSS after 1st tone (MB)", None, "{:.1f}"),
    ("after_cpu", "CPU 3 s after (%)", None, "{:.2f}"),
    ("after_wakeups", "wake-ups 3 s after (/s)", None, "{:.0f}"),
]


def by_thread_text(runs, key):
    last = [r for r in runs if key in r]
    if not last:
        return "n/a"
    busy = sorted(last[-1][key].items(), key=lambda kv: -kv[1])
    return ", ".join("%s %.0f" % kv for kv in busy if kv[1] > 0) or "none"


def print_table(title, columns, rows, runs_count):
    from bench import spread
    print()
    print("%s (min/median/max of %d runs)" % (title, runs_count))
    width = 27
    print("%-28s %7s" % ("figure", "limit") + "".join("  %-*s" % (width, c) for c in columns))
    over = []
    for key, label, limit, fmt in rows:
        line = "%-28s %7s" % (label[:28], "-" if limit is None else "<= " + fmt.format(limit))
        for name, runs in columns.items():
            text, med = spread([r.get(key) for r in runs], fmt)
            if limit is not None and med is not None and med > limit and \
                    not name.startswith(("cw", "pacat")):
                text += " !"
                over.append("%s %s" % (name, label))
            line += "  %-*s" % (width, text)
        print(line)
    return over


def report_sound_and_window(args, bin_dir, keyer):
    from bench import spread
    server = sound.SoundServer()
    over = []
    try:
        clicks = sound.click_latency(server)
        columns = {}
        cases = []
        if keyer:
            cases.append(("keyer", lambda: keyer_sounding(keyer, bin_dir, server, args.text,
                                                           args.level)))
        cases.append(("pacat", lambda: rendered_sounding(server, args.text, args.level)))
        if shutil.which("cw"):
            cases.append(("cw", lambda: cw_sounding(server, args.text, args.wpm)))
        for stressed in (False, True):
            for name, run in cases:
                label = name + (" busy" if stressed else "")
                columns[label] = []
                for i in range(args.runs):
                    print("run %d/%d: %s sounding %d characters%s" % (
                        i + 1, args.runs, name, len(args.text),
                        " under stress-ng --cpu %d" % os.cpu_count() if stressed else ""),
                        flush=True)
                    stress = sound.Stress() if stressed else None
                    try:
                        columns[label].append(run())
                    finally:
                        if stress:
                            stress.stop()
        title = ("Morse through a PulseAudio null sink: %r typed ahead, keyer level %d, cw -w %d;"
                 " busy: under stress-ng --cpu %d" % (args.text, args.level, args.wpm,
                                                      os.cpu_count()))
        expected = next((r[0]["expected"] for r in columns.values() if r), 0)
        over += print_table(title, columns, SOUND_ROWS, args.runs)
        print("tones expected: %d; pacat: the keyer's line pre-rendered, played by pacat"
              " (its key to tone: pacat's start); cw is set against the PARIS timing at its"
              " speed" % expected)
        print("the sound path alone (a tone written to a connected pacat until recorded):"
              " %s ms" % spread(clicks, "{:.2f}")[0])
        if not shutil.which("cw"):
            print("cw (unixcw) is not installed: no peer for the sound")
        for label, runs in columns.items():
            print("%s: wake-ups by thread sounding: %s" % (label, by_thread_text(runs, "threads")))
            if runs and "after_threads" in runs[0]:
                print("%s: wake-ups by thread after: %s" % (label,
                                                           by_thread_text(runs, "after_threads")))

        display = Display()
        try:
            window = {}
            plans = [("tutor", [("tutor menu", []), ("tutor map", ["D", "Return"])])]
            if keyer:
                # No screen of the programs has blinking cells; the sending
                # screen's cursor blinks (the Caps Lock reminder taken away).
                plans.append(("keyer", [("keyer sending, cursor", ["Return", "x"])]))
            for i in range(args.runs):
                for program, screens in plans:
                    print("run %d/%d: %s --window under Xvfb" % (i + 1, args.runs, program),
                          flush=True)
                    got = window_idle(program, bin_dir, display, server, screens, args.idle)
                    for name, _ in screens:
                        window.setdefault(name, []).append(got.get(name, {}))
        finally:
            display.stop()
        rows = [("cpu", "idle CPU (%)", 0.1, "{:.3f}"),
                ("wakeups", "idle wake-ups (/s)", 5, "{:.1f}"),
                ("rss", "RSS (MB)", None, "{:.1f}")]
        over += print_table("The window front end at idle under Xvfb (the program's threads,"
                            " not the X server's)", window, rows, args.runs)
        for label, runs in window.items():
            print("%s: wake-ups by thread: %s" % (label, by_thread_text(runs, "threads")))
    finally:
        server.stop()
    print()
    print("Over the limit (!): " + "; ".join(over) if over else
          "Every sound and window figure at or under its limit.")
