# The programs in a window of their own, under a virtual X server: started as
# from a desktop (a display, no terminal), driven with xdotool, read back
# pixel by pixel, ended by closing the window.
set -u
source "$(dirname "$0")/lib.sh"

for tool in Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "$tool is missing: skipped"; exit $skip_code; }
done

probe() { "$TESTS_DIR/x11_probe" "$@"; }

# A server of our own, on the first free display number.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 -u "$display_fd" display_number || { echo "Xvfb did not start: skipped"; exit $skip_code; }
export DISPLAY=":$display_number"
trap 'kill $xvfb_pid 2>/dev/null; tm kill-server 2>/dev/null; remove_work' EXIT

export ASAN_OPTIONS="log_path=$work/sanitizer"
export LSAN_OPTIONS="suppressions=$(dirname "$0")/window.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$work/sanitizer"
export SDL_AUDIODRIVER=dummy

# The colour of cell ROW COLUMN's background (a blank cell's centre), from
# the window's layout: the picture at a whole factor k of 640 x 480, centred.
cell_colour() {
  local size w h k x0 y0
  read -r w h < <(probe size "$window")
  k=$(((w / 640) < (h / 480) ? (w / 640) : (h / 480)))
  ((k < 1)) && k=1
  x0=$(((w - 640 * k) / 2))
  y0=$(((h - 480 * k) / 2))
  probe pixel "$window" $((x0 + ((${2} - 1) * 8 + 4) * k)) $((y0 + ((${1} - 1) * 16 + 8) * 480 * k / 400))
}

expect_colour() {
  local tries=100 got
  while ((tries-- > 0)); do
    got=$(cell_colour "$1" "$2")
    [[ $got == "$3" ]] && return 0
    sleep 0.05
  done
  fail "cell $1,$2 is $got, expected $3 ($4)"
}

# close_and_expect_end WINDOW PID NAME: closing the window ends the program,
# as its own way out does (status 0).
close_and_expect_end() {
  probe close "$1"
  for _ in $(seq 400); do
    kill -0 "$2" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$2" 2>/dev/null; then
    fail "closing the window did not end the $3"
    kill "$2"
    tail -5 "$work/$3.out"
    return
  fi
  wait "$2"
  local status=$?
  ((status == 0)) || { fail "the $3 ended with status $status after its window closed"; tail -5 "$work/$3.out"; }
}

# threads PID: a line for each of the program's threads: its id, its
# voluntary context switches so far (each a sleep that ended), its CPU
# nanoseconds so far.
threads() {
  local task
  for task in /proc/"$1"/task/*; do
    { read -r cpu _ <"$task/schedstat" &&
      echo "${task##*/} $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status") $cpu"; } 2>/dev/null
  done
}

# spent BEFORE AFTER SECONDS: wake-ups a second and CPU in per mille of a
# core between two readings of threads (a thread that has gone since counts
# nothing, a new one all it has).
spent() {
  awk -v seconds="$3" 'NR == FNR { woken[$1] = $2; cpu[$1] = $3; next }
    { w += $2 - woken[$1]; c += $3 - cpu[$1] }
    END { printf "%.0f %.0f\n", w / seconds, c / (seconds * 1e6) }' <(echo "$1") <(echo "$2")
}

# expect_idle PID NAME MAX_WAKEUPS_PER_S MAX_CPU_PERMILLE: once the program
# has finished what the last keys started (a whole repaint, the sound going
# down), 3 s of idle wake it and cost it little: the clock's second and the
# cursor's blink repaint a cell or two (whole frames drawn by a software
# OpenGL's pool of threads woke some 120 times a second for the clock alone,
# at 2.5 % of a core). Wake-ups are counted, not timed, so a loaded machine
# hardly moves them; the CPU bound is loose for the same reason.
expect_idle() {
  local before woken permille tries=20
  while ((tries-- > 0)); do
    before=$(threads "$1")
    sleep 0.5
    read -r woken permille < <(spent "$before" "$(threads "$1")" 0.5)
    ((woken <= $3 && permille <= $4)) && break
  done
  before=$(threads "$1")
  sleep 3
  read -r woken permille < <(spent "$before" "$(threads "$1")" 3)
  echo "$2 at idle: $woken wake-ups/s, $permille per mille of a core"
  ((woken <= $3)) || fail "$2 at idle wakes $woken times a second (at most $3)"
  ((permille <= $4)) || fail "$2 at idle takes $permille per mille of a core (at most $4)"
}

highlight=AA0000  # the menu's highlight: red background
entry_blue=0000AA

cd "$work" || exit 1
"$BIN_DIR/tutor" </dev/null >"$work/tutor.out" 2>&1 &
tutor_pid=$!
window=$(probe find tutor 30) || { fail "the tutor opened no window"; tail -5 "$work/tutor.out"; finish; }

expect_colour 7 5 $highlight "entry 1 highlighted at start"
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key KP_2 KP_2
expect_colour 9 5 $highlight "keypad Down twice: entry 3"
expect_colour 7 5 $entry_blue "entry 1 no longer highlighted"
# The separate cursor keys are not the keypad's: they move nothing.
# Keypad Up after it: entry 2 only if Down, handled first, moved nothing.
xdotool key Down KP_8
expect_colour 8 5 $highlight "the grey Down key leaves the highlight"
expect_colour 9 5 $entry_blue "keypad Up from entry 3"
xdotool key KP_2
expect_colour 9 5 $highlight "keypad Down: entry 3 again"

# wait_for_size WIDTH HEIGHT: until the window is that size.
wait_for_size() {
  local tries=100 got
  while ((tries-- > 0)); do
    got=$(probe size "$window")
    [[ $got == "$1 $2" ]] && return 0
    sleep 0.05
  done
  fail "the window is $got, expected $1 $2"
}
echo "== full screen and back: the former size, the picture in place (no window manager)"
read -r before_w before_h < <(probe size "$window")
xdotool key F11
wait_for_size 1600 1200
expect_colour 9 5 $highlight "full screen: entry 3 still highlighted"
xdotool key F11
wait_for_size "$before_w" "$before_h"
expect_colour 9 5 $highlight "back from full screen: entry 3 where it was"
expect_colour 7 5 $entry_blue "back from full screen: entry 1 where it was"

echo "== the menu at idle, its clock running"
expect_idle $tutor_pid "the tutor's menu" 15 10

close_and_expect_end "$window" $tutor_pid tutor

echo "== the keyer: a level, a word typed, its Morse recorded"
if [[ -x $BIN_DIR/keyer ]]; then
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/keyer.raw" "$BIN_DIR/keyer" </dev/null \
    >"$work/keyer.out" 2>&1 &
  keyer_pid=$!
  window=$(probe find keyer 30) || fail "the keyer opened no window"
  xdotool windowfocus --sync "$window" 2>/dev/null
  expect_colour 12 31 AA00AA "the level menu, the beginners' level highlighted"
  xdotool key Return  # the beginners' level
  expect_colour 12 19 AAAAAA "the Caps Lock reminder"
  xdotool key x  # the Caps Lock reminder goes
  expect_colour 12 19 000000 "the sending screen"
  xdotool type --delay 80 paris
  # p .--. a .- r .-. i .. s ...: 14 tones, some 6 s at the beginners' speed.
  for _ in $(seq 120); do
    runs=$("$TESTS_DIR/tone_runs" "$work/keyer.raw" | wc -l)
    ((runs >= 14)) && break
    sleep 0.25
  done
  # Once every tone queued has played, a second of quiet closes the device,
  # and with it the recording: nothing more was on its way.
  for _ in $(seq 200); do
    recording=0
    for fd in /proc/"$keyer_pid"/fd/*; do
      [[ $(readlink "$fd") == "$work/keyer.raw" ]] && recording=1 && break
    done
    ((recording)) || break
    sleep 0.05
  done
  ((recording)) && fail "the keyer's sound never went down after paris"
  runs=$("$TESTS_DIR/tone_runs" "$work/keyer.raw" | wc -l)
  ((runs == 14)) || { fail "paris sounded as $runs tones, not 14"; "$TESTS_DIR/tone_runs" "$work/keyer.raw"; }
  # The sending screen's cursor blinks: 7.5 changes a second.
  expect_idle $keyer_pid "the keyer's sending screen" 40 30
  close_and_expect_end "$window" $keyer_pid keyer
fi

finish
