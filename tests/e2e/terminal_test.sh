# The terminal front end in a real terminal (tmux), with the demo program:
# colours, code-page-437 glyphs, keys in (UTF-8, keypad, function keys),
# blink, the clock, resizing, and the terminal restored on every way out.
source "$(dirname "$0")/lib.sh"
demo="$TESTS_DIR/terminal_demo"

start_demo() {
  start_shell "${1:-80}" "${2:-25}" "$work" || return 1
  run "$demo"
  if ((${1:-80} >= 80 && ${2:-25} >= 25)); then wait_for "DEMO DEL TERMINAL"; fi
}

# The demo's row 3: the sixteen colours as "##" on black, two columns each.
expect_palette() {
  local colour
  for colour in $(seq 0 15); do
    expect_cells 3 $((1 + 2 * colour)) "##" "$colour/0"
  done
}

echo "== colours and glyphs"
start_demo
expect_cells 1 1 "DEMO DEL TERMINAL" "15/1"
expect_palette
expect_cells 4 1 "[]" "15/0"
expect_cells 4 3 "[]" "15/1"
expect_cells 4 9 "[]" "15/4"
expect_cells 5 1 "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂░▒▓╔═╗ñÑ" "7/0"

# The same colours on a direct-colour, a 16-colour and an 8-colour terminal
# (bright foregrounds in bold there).
for term in tmux-direct xterm-16color screen; do
  echo "== colours on $term"
  tm send-keys -t e2e C-c
  expect_restored 0
  run "TERM=$term $demo"
  wait_for "DEMO DEL TERMINAL"
  expect_palette
  expect_cells 4 9 "[]" "15/4"
done
tm send-keys -t e2e C-c
expect_restored 0
run "$demo"
wait_for "DEMO DEL TERMINAL"

echo "== blink at the PC's rate while waiting"
seen_on=0 seen_off=0
for _ in $(seq 30); do
  got=$(cells 6 1 8)
  [[ ${got%%$'\n'*} == "PARPADEO" ]] && seen_on=1
  [[ ${got%%$'\n'*} == "        " ]] && seen_off=1
  ((seen_on && seen_off)) && break
  sleep 0.05
done
((seen_on && seen_off)) || fail "PARPADEO did not blink (on $seen_on, off $seen_off)"

echo "== the clock advances with no key pressed"
first=$(cells 2 70 8 | head -1)
[[ $first =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || fail "no clock at row 2 column 70: '$first'"
expect_clock_advances "$first"

echo "== keys"
# key name for send-keys, then what the demo echoes on row 10 from column 8
while read -r key echo; do
  keys "$key"
  expect_cells_within 5 10 8 "$echo"
done <<'KEYS'
ñ CHR 164
Ñ CHR 165
a CHR 97
Enter CHR 13
Escape CHR 27
Tab CHR 9
BSpace CHR 8
F1 EXT 59
F10 EXT 68
F12 EXT 134
Left EXT 75
Home EXT 71
End EXT 79
PPage EXT 73
NPage EXT 81
IC EXT 82
DC EXT 83
KP4 EXT 75
KP6 EXT 77
KP7 EXT 71
KP0 EXT 82
C-a CHR 1
KEYS
expect_cells 11 1 "ULTIMA: a"
# A character code page 437 lacks is no key.
keys_read terminal_demo €
expect_cells 10 8 "CHR 1 "
expect_cells 11 1 "ULTIMA: a"
# Keypad 8 and 2 and the arrows fire the traps (trap 11 and 14).
for key in KP8 KP2 Up Down; do
  keys "$key"
  case $key in KP8 | Up) want="TRAMPA 11" ;; *) want="TRAMPA 14" ;; esac
  expect_cells_within 5 12 1 "$want"
  keys a # between two presses of the same trap
done

echo "== a lone Esc arrives at once"
keys x
expect_cells_within 5 10 8 "CHR 120"
start=$(date +%s%N)
keys Escape
expect_cells_within 5 10 8 "CHR 27"
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
# ncurses would wait a whole second without the short escape delay.
((elapsed_ms < 800)) || fail "Esc took $elapsed_ms ms"

echo "== the cursor: hidden, then shown at the end of a full row"
[[ $(tm display -p -t e2e '#{cursor_flag}') == 0 ]] || fail "the hidden cursor shows"
keys c
wait_for "ZZ"
cursor=$(tm display -p -t e2e '#{cursor_flag} #{cursor_y} #{cursor_x}')
[[ $cursor == "1 13 79" ]] || fail "cursor (shown, row, column from 0) is '$cursor', expected '1 13 79'"

echo "== a graphics page in Braille dots, then text again"
keys g
# Cells 1,1 and 1,2 are all set; scan line 100 lies in the third dot row
# (lines 100..101) of cell row 13 (lines 96..103): dots 3 and 6.
expect_cells_within 5 1 1 "⣿⣿"
expect_cells 1 1 "⣿⣿ " "15/0"
expect_cells 13 1 "$(printf '⠤%.0s' $(seq 80))"
# Text written on the page reads as its letters, not as dots.
expect_cells 21 1 "  Pulse una tecla  " "15/0"
keys x
wait_for "DEMO DEL TERMINAL"
keys x
expect_cells_within 5 10 8 "CHR 120"

echo "== too small a terminal, then resized back"
tm resize-window -t e2e -x 70 -y 20
wait_for "Amplíe la ventana a 80x25 caracteres como mínimo."
# Narrower than the message: broken between words.
tm resize-window -t e2e -x 30 -y 10
wait_for "caracteres como mínimo."
expect_cells 1 1 "Amplíe la ventana a 80x25     "
expect_cells 2 1 "caracteres como mínimo. Pulse "
expect_cells 3 1 "Ctrl+C para salir.            "
tm resize-window -t e2e -x 80 -y 25
wait_for "DEMO DEL TERMINAL"
expect_cells 10 1 "TECLA: CHR 120"
expect_cells 11 1 "ULTIMA: x"
expect_cells 3 31 "##" "15/0"

echo "== stderr does not reach the screen while it is in use"
keys E
keys b
expect_cells_within 5 10 8 "CHR 98"
screen_text | grep -qF "MENSAJE EN STDERR" && fail "stderr reached the screen"

echo "== q (end_program) restores the terminal, stderr too"
keys q
expect_restored 0
wait_for "demo: fin"

echo "== Ctrl+C restores the terminal"
start_demo
keys C-c
expect_restored 0

for signal in TERM HUP INT; do
  echo "== SIG$signal restores the terminal"
  start_demo
  kill -s $signal "$(program_pid terminal_demo)"
  expect_restored 0
done

echo "== a crash (abort) restores the terminal"
start_demo
keys A
expect_restored 134

echo "== started in a 70x20 terminal"
start_demo 70 20
wait_for "Amplíe la ventana a 80x25 caracteres como mínimo."
tm resize-window -t e2e -x 80 -y 25
wait_for "DEMO DEL TERMINAL"
keys C-c
expect_restored 0

echo "== not a terminal"
out=$("$demo" </dev/null 2>&1 >/dev/null)
status=$?
((status != 0)) || fail "ran without a terminal"
[[ $out == "terminal_demo: la entrada y la salida deben ser un terminal" ]] ||
  fail "no message without a terminal: '$out'"

echo "== a terminal that cannot place the cursor"
start_shell 80 25 "$work"
run "TERM=dumb $demo"
wait_for "terminal_demo: el terminal no puede situar el cursor"
expect_restored 1

finish
