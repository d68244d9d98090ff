# The tutor in a real terminal (tmux), started from another directory than
# its own: the main menu and its highlight, the clock, the highlight's moves,
# the sections opened, paged and left, a walk through every section, a
# missing page, the sizes of the terminal and the terminal restored on every
# way out.
source "$(dirname "$0")/lib.sh"
tutor="$BIN_DIR/tutor"

entries=(
  " CODIGO MORSE................... " " CODIGO Q....................... "
  " CODIGO DE DELETREO............. " " SISTEMA R-S-T.................. "
  " ABREVIATURAS EN TELEGRAFIA..... " " TITULOS........................ "
  " DISTRITOS...................... " " CUADRO DE CORRESPONDENCIAS..... "
  " PLAN DE BANDAS Y OTROS......... " " LEGISLACION.................... "
  " EXENCIONES..................... " " NOCIONES DE RADIOELECTRICIDAD.. "
  " SALIDA DEL PROGRAMA............ "
)
highlight="15/4" plain="3/1"

# The tutor's data lies next to its executable, not in the directory it runs
# in; a third argument runs it in a directory holding data of its own.
start_tutor() {
  start_shell "${1:-80}" "${2:-25}" "${3:-/tmp}" || return 1
  run "$tutor"
  if ((${1:-80} >= 80 && ${2:-25} >= 25)); then wait_for "MORSE"; fi
}

# A copy of the data in $work/data.
copy_data() {
  rm -rf "$work/data"
  cp -r "$BIN_DIR/../share/radioexamen" "$work/data"
}

# menu_capture: the screen with its colours, but for the clock's row.
menu_capture() { tm capture-pane -p -e -t e2e | sed 2d; }

# open_section LETTER ENTRY PAGES: opens the entry by its letter, goes from
# its stage to its pages, turns them all round and leaves with Esc.
open_section() {
  local letter=$1 entry=$2 pages=$3 n
  keys "$letter"
  wait_for "TABLA......" || return
  keys Enter
  if ((entry == 7)); then
    # The maps' titles, drawn on the graphics page, show as letters.
    wait_for "DISTRITOS DE LLAMADA" || return
    for ((n = 1; n < pages; n++)); do
      keys Space
      wait_for "DISTRITO EA$n" || return
    done
    keys Space
    wait_for "DISTRITOS DE LLAMADA" || return
  else
    wait_for "Esc: volver al menú" || return
    for ((n = 1; n < pages; n++)); do
      keys Space
      wait_for "página $((n + 1)) de $pages" || return
    done
    if ((pages > 1)); then
      keys Space
      wait_for "página 1 de $pages"
    fi
  fi
  keys Escape
  wait_for "MENU PRINCIPAL" || return
  expect_highlight "$entry"
}

# expect_highlight N: entry N (row 6 + N) highlighted, the others not.
expect_highlight() {
  local n=$1 tries=100 got
  while ((tries-- > 0)); do
    got=$(cells $((6 + n)) 5 33)
    [[ ${got##*$'\n'} == "$highlight" ]] && break
    sleep 0.05
  done
  for k in $(seq 13); do
    if ((k == n)); then
      expect_cells $((6 + k)) 5 "${entries[k - 1]}" "$highlight"
    else
      # The menu image's own colours, or cyan on blue once the highlight left.
      expect_cells $((6 + k)) 5 "${entries[k - 1]}"
      got=$(cells $((6 + k)) 5 33)
      [[ ${got##*$'\n'} != "$highlight" ]] || fail "entry $k highlighted with entry $n"
    fi
  done
}

echo "== the main menu from /tmp, entry 1 highlighted"
start_tutor
expect_highlight 1

echo "== the clock advances with no key pressed"
# One capture for the text and its colours: the clock may tick between two.
clock=$(cells 2 70 8)
first=${clock%%$'\n'*}
[[ $first =~ ^[0-9]{2}:[0-9]{2}:[0-9]{2}$ ]] || fail "no clock at row 2 column 70: '$first'"
[[ ${clock##*$'\n'} == "4/7" ]] || fail "clock colours ${clock##*$'\n'}, expected 4/7"
expect_clock_advances "$first"

echo "== highlight moves"
keys Space
expect_highlight 2
keys Down
expect_highlight 3
# An entry the highlight left is cyan on blue.
expect_cells 8 5 "${entries[1]}" "$plain"
# key, then the entry highlighted after it
while read -r key entry; do
  keys "$key"
  expect_highlight "$entry"
done <<'MOVES'
Up 2
KP2 3
KP8 2
Up 1
Up 13
Space 1
S 13
Up 12
s 13
MOVES

echo "== ten presses that arrive in one read move the highlight ten entries"
keys Up Up Up Up Up Up Up Up Up Up
expect_highlight 3
keys s
expect_highlight 13

echo "== Enter on SALIDA DEL PROGRAMA ends with the terminal restored"
keys Enter
expect_restored 0

echo "== the idle menu waits in one poll a second, for its clock"
# The waits on the terminal (polls of fd 0) of the menu at rest, counted over
# four seconds of the trace's own time: the clock's four, and one more where
# a second turns at the window's edge. A wake-up a tick after each second
# would make about eight. Load can only delay a wait, not add one.
if command -v strace >/dev/null; then
  start_shell 80 25 /tmp
  run "ASAN_OPTIONS=detect_leaks=0:\$ASAN_OPTIONS strace -f -qq -ttt -o $work/idle.trace -e trace=poll,ppoll $tutor"
  wait_for "MORSE"
  # idle_waits: the waits from 1.5 s to 5.5 s after the first, once the trace
  # has gone past that window.
  idle_waits() {
    awk '/poll\(\[\{fd=0,/ { t = $2 + 0; if (!first) first = t
           if (t >= first + 1.5 && t < first + 5.5) n++; if (t >= first + 5.5) done = 1 }
         END { if (done) print n + 0 }' "$work/idle.trace"
  }
  tries=400
  until polls=$(idle_waits) && [[ -n $polls ]] || ((tries-- == 0)); do sleep 0.05; done
  [[ -n $polls ]] || fail "the idle tutor's trace never covered 5.5 s"
  ((${polls:-0} >= 2 && ${polls:-99} <= 5)) ||
    fail "${polls:-no} waits in 4 s of the idle menu, expected 4 or 5"
  keys S Enter
  expect_restored 0
else
  echo "strace is missing: not counted"
fi

echo "== a section opened with Enter: its stage, its pages in a ring, Esc"
start_tutor
keys Space Space Space
expect_highlight 4
keys Enter
wait_for "TABLA......"
expect_cells 11 28 "┌───────────────┐" "0/3"
expect_cells 6 48 "   Sistema por el cual indi-" "7/0"
keys Enter
wait_for "página 1 de 2"
keys Space
wait_for "página 2 de 2"
keys Space
wait_for "página 1 de 2"
keys Escape
wait_for "MENU PRINCIPAL"
expect_highlight 4
# Entered with Enter: the hints stay dismissed.
expect_cells 6 49 "                     "

echo "== a section opened with its letter; Esc from its stage restores the menu"
keys L
wait_for "TABLA......"
expect_cells 17 28 "┌───────────────┐" "0/3"
keys Enter
wait_gone "MENU PRINCIPAL"
wait_for "Esc: volver al menú"
page=$(tm capture-pane -p -e -t e2e)
keys_read tutor Space Down
[[ $(tm capture-pane -p -e -t e2e) == "$page" ]] || fail "the single page turned or left"
keys Escape
wait_for "MENU PRINCIPAL"
expect_highlight 10
keys E
wait_for "TABLA......"
keys Escape
wait_gone "TABLA......"
expect_highlight 11
expect_cells 21 29 "──────────┘" "3/1"
expect_cells 19 28 ".........  │" "3/1"
keys C-c
expect_restored 130

echo "== a walk through every section leaves the menu as it started"
copy_data
start_tutor 80 25 "$work/data"
# The letters, once marked, stay marked: mark them before the picture, and
# let a redraw write the highlight over its letter.
keys F2
expect_cells 7 13 "M" "14/1"
keys Down
expect_highlight 2
keys Up
expect_highlight 1
before=$(menu_capture)
open_section M 1 1
open_section Q 2 6
open_section G 3 1
open_section R 4 2
open_section A 5 7
open_section T 6 3
open_section D 7 10
open_section C 8 3
open_section P 9 9
open_section L 10 1
open_section E 11 2
keys N
wait_for "Disponible  en  próximas"
keys x
wait_gone "Disponible  en  próximas"
for letter in R T E M; do
  keys "$letter"
  wait_for "TABLA......"
  keys Escape
  wait_gone "TABLA......"
done
expect_highlight 1
after=$(menu_capture)
[[ $before == "$after" ]] || fail "the menu after the walk differs: $(diff <(echo "$before") <(echo "$after"))"
keys C-c
expect_restored 130

echo "== the district maps: Spain's outline in the cells, ten pages in a ring"
start_tutor
keys D
wait_for "TABLA......"
keys Enter
wait_gone "MENU PRINCIPAL"
# The overview's title is drawn on the graphics page and shows as letters.
wait_for "DISTRITOS DE LLAMADA"
map=$(screen_text)
drawn=$(printf '%s' "$map" | tr -d ' \n' | wc -m)
((drawn > 400)) || fail "the overview fills only $drawn cells"
# The north coast runs across the top rows, the south coast low down.
for row in 3 20; do
  line=$(printf '%s\n' "$map" | sed -n "${row}p" | tr -d ' ')
  ((${#line} > 10)) || fail "row $row of the map is nearly empty: '$line'"
done
for n in 1 2 3 4 5 6 7 8 9; do
  keys Space
  wait_for "DISTRITO EA$n" || break
done
keys Space
wait_for "DISTRITOS DE LLAMADA"
keys Escape
wait_for "MENU PRINCIPAL"
expect_highlight 7
keys C-c
expect_restored 130

echo "== a page missing from the data: the notice, a key, a clean end"
copy_data
rm "$work/data/TEORIA/RST2.DN"
start_tutor 80 25 "$work/data"
keys R
wait_for "TABLA......"
keys Enter
wait_for "página 1 de 2"
keys Space
wait_for "NO DISPONIBLE EN EL DISCO"
expect_cells 22 1 "            O              "
expect_cells 23 1 " (ESPERAR PROXIMA VERSION) "
# F1 is trapped: it does not end the wait.
keys_read tutor F1
screen_text | grep -qF "AYUDA GENERAL" && fail "F1 drew its help over the notice"
keys x
# Ended by the error: status 1, and its number said once the terminal is back.
expect_restored 1
wait_for "tutor: error 53: falta un archivo de datos (datos en $work/data)"

echo "== stopped (SIGTSTP) and brought back with fg: the whole menu drawn again"
start_shell 80 25 /tmp
# Alone on its command line, so that the shell's job control takes it back.
keys "$tutor" Enter
wait_for "MORSE"
before=$(menu_capture)
kill -s TSTP "$(program_pid tutor)"
wait_for "Stopped"
keys "fg" Enter
tries=100
while ((tries-- > 0)) && [[ $(menu_capture) != "$before" ]]; do sleep 0.05; done
[[ $(menu_capture) == "$before" ]] ||
  fail "after fg the screen differs: $(diff <(echo "$before") <(menu_capture) | head -20)"
keys C-c
run true
wait_for "RC=0"

echo "== Ctrl+C restores the terminal; the status is SIGINT's 130"
start_tutor
keys C-c
expect_restored 130

echo "== SIGTERM restores the terminal; the status is 128 + 15"
start_tutor
kill -s TERM "$(program_pid tutor)"
expect_restored 143

echo "== a 70x20 terminal shows the message and drops keys; the menu comes back at 80x25"
start_tutor 70 20
wait_for "Amplíe la ventana a 80x25 caracteres como mínimo."
wait_for "Ctrl+C para"
# Space would move the highlight, q open the Q-code sub-menu: neither reaches it.
keys_read tutor Space q
tm resize-window -t e2e -x 80 -y 25
wait_for "MORSE"
expect_highlight 1
screen_text | grep -qF "EJERCICIO" && fail "the q typed while the message showed opened the Q-code sub-menu"
keys C-c
expect_restored 130

echo "== an 80x24 xterm-like terminal inside tmux: the window request is dropped unseen"
# tmux does not resize its panes on request; the request must leave no trace.
start_shell 80 24 /tmp
run "TERM=xterm-256color $tutor"
wait_for "Amplíe la ventana a 80x25 caracteres como mínimo."
screen_text | grep -q '8;25;80' && fail "the window request shows on the screen"
tm resize-window -t e2e -x 80 -y 25
wait_for "MORSE"
keys S
expect_highlight 13
keys Enter
expect_restored 0

echo "== with no data found, stderr says what was looked for and where"
mkdir -p "$work/bin" "$work/empty"
cp "$tutor" "$work/bin/tutor"
start_shell 80 25 "$work/empty"
run "$work/bin/tutor 2>$work/stderr"
wait_for "RC=1"
report=$(cat "$work/stderr")
expected="tutor: no se encontró el directorio TEORIA en $work/empty, $work/share/radioexamen ni en "
[[ $report == "tutor: error 76: falta un directorio de datos"$'\n'"$expected"* ]] ||
  fail "stderr after a start without data: '$report'"
[[ $report == *"indique dónde están los datos con --data DIR" ]] ||
  fail "stderr does not name --data: '$report'"

echo "== --data: the pages of another root, and its missing page named by the notice"
mkdir -p "$work/own/TEORIA"
start_shell 80 25 /tmp
run "$tutor --data $work/own 2>$work/stderr"
wait_for "NO DISPONIBLE EN EL DISCO"
keys Space
expect_restored 1
[[ $(cat "$work/stderr") == "tutor: error 53: falta un archivo de datos (datos en $work/own)" ]] ||
  fail "stderr after a missing page: '$(cat "$work/stderr")'"

finish
