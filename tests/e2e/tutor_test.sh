# The tutor in a real terminal (tmux), started from another directory than
# its own: the main menu and its highlight, the clock, the highlight's moves,
# the sizes of the terminal and the terminal restored on every way out.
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

# The tutor's data lies next to its executable, not in the directory it runs in.
start_tutor() {
  start_shell "${1:-80}" "${2:-25}" /tmp || return 1
  run "$tutor"
  if ((${1:-80} >= 80 && ${2:-25} >= 25)); then wait_for "MORSE"; fi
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
sleep 1.2
[[ $(cells 2 70 8 | head -1) != "$first" ]] || fail "the clock stayed at $first"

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

echo "== Enter on SALIDA DEL PROGRAMA ends with the terminal restored"
keys Enter
expect_restored 0

echo "== Ctrl+C restores the terminal"
start_tutor
keys C-c
expect_restored 0

echo "== SIGTERM restores the terminal"
start_tutor
kill -s TERM "$(program_pid tutor)"
expect_restored 0

echo "== a 70x20 terminal shows the message, the menu comes back at 80x25"
start_tutor 70 20
wait_for "Amplíe la ventana a 80x25 caracteres como mínimo."
keys Space
tm resize-window -t e2e -x 80 -y 25
wait_for "MORSE"
expect_highlight 2
keys C-c
expect_restored 0

finish
