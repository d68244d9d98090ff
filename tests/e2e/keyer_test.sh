# The keyer in a real terminal (tmux), started from another directory than
# its own: the level menu, a level chosen, a word typed and echoed, an
# editor opened and closed, help and a page, and Esc leaving the terminal as
# it was.
source "$(dirname "$0")/lib.sh"
keyer="$BIN_DIR/keyer"

echo "== the level menu from /tmp, the first level highlighted"
start_shell 80 25 /tmp || exit 1
run "$keyer"
wait_for "PRINCIPIANTE"
expect_cells_within 5 12 31 " PRINCIPIANTE....... "
expect_cells 12 31 " PRINCIPIANTE....... " "15/5"
expect_cells 13 31 " AVANZADO........... " "0/3"

echo "== the highlight moves and wraps"
keys Down
expect_cells_within 5 13 31 " AVANZADO........... " "15/5"
keys Up
expect_cells_within 5 12 31 " PRINCIPIANTE....... " "15/5"
keys Up
expect_cells_within 5 14 31 " EXPERTO............ " "15/5"
keys Space
expect_cells_within 5 12 31 " PRINCIPIANTE....... " "15/5"

echo "== Enter: the sending screen with the Caps Lock reminder, then a key"
keys Enter
wait_for "LAS MAYUSCULAS ESTAN DESACTIVADAS"
expect_cells 12 24 "Comprueba el teclado y desactívalas." "4/7"
keys x
wait_gone "MAYUSCULAS"
expect_cells 1 2 "Separación- 6.5 " "7/0"
expect_cells 2 29 "PRACTICA DE TRANSMISION"

echo "== a word typed is echoed at row 4"
keys p a r i s
expect_cells_within 10 4 1 "paris"

echo "== the tone editor: two presses open it, Enter closes it"
# Sent together: the keys typed ahead go over one at a time, in order, so
# the editor that the second T opens reads the "+".
keys T T +
expect_cells_within 5 1 24 "TONO? 701 "
expect_cells 1 24 "TONO? 701 " "4/3"
keys Enter
expect_cells_within 5 1 24 "Tono- 701    "
expect_cells 1 24 "Tono- 701 " "7/0"

echo "== help: the box, the information page and back, then closed"
keys F1
expect_cells_within 5 19 12 "AYUDA"
expect_cells 20 5 "I" "15/2"
expect_cells 20 6 "......INFORMACION." "0/2"
keys i
wait_for "TRANSMISION MORSE: INFORMACION"
keys Escape
wait_for "PRACTICA DE TRANSMISION"
expect_cells_within 5 19 12 "AYUDA"
expect_cells 4 1 "     "
keys Escape
expect_cells_within 5 22 7 "F1....AYUDA"
expect_cells 22 7 "F1....AYUDA" "14/1"
keys e
expect_cells_within 10 4 1 "e "

echo "== Esc ends the keyer with the terminal restored"
keys Escape
expect_restored 0

echo "== 100 000 keys pasted: memory stays bounded, and Esc ends the keyer within a second"
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
start_shell 80 25 /tmp || exit 1
# Freed memory is handed back at once, so that what the sanitizers keep
# aside does not count as the program's.
run "ASAN_OPTIONS=\$ASAN_OPTIONS:quarantine_size_mb=0 $keyer"
wait_for "PRINCIPIANTE"
keys Enter
wait_for "LAS MAYUSCULAS ESTAN DESACTIVADAS"
keys x
expect_cells_within 5 1 2 "Separación-"
# The first tone opens the sound: measured from after it, once the sound has
# come up (or found no device) and gone quiet: two threads left, the
# program's asleep in poll and the keeper's on its semaphore, SDL's own gone.
keys e
expect_cells_within 10 4 1 "e"
pid=$(program_pid keyer)
sound_settled() {
  local tasks=(/proc/"$pid"/task/*) keeper
  ((${#tasks[@]} == 2)) || return 1
  for keeper in "${tasks[@]}"; do [[ ${keeper##*/} != "$pid" ]] && break; done
  [[ $(cat "$keeper/wchan" 2>/dev/null) == *futex* ]] && waits_for_input "$pid"
}
tries=200
until sound_settled || ((tries-- == 0)); do sleep 0.05; done
((tries >= 0)) || fail "the keyer's sound never settled after the first tone"
head -c 100000 /dev/zero | tr '\0' e >"$work/paste"
head -c 300000 /dev/zero | tr '\0' e >"$work/long_paste"
# peak_during_paste FILE: pastes FILE's keys and prints the most memory the
# keyer took while they were read (as they are sent): over four seconds at
# least, and on until it has read them all (or fails).
peak_during_paste() {
  local most now samples=0 all_read
  most=$(rss_kb "$pid")
  all_read=$(($(bytes_read "$pid") + $(wc -c <"$1")))
  tm load-buffer -b keys "$1"
  tm paste-buffer -d -b keys -t e2e
  while ((samples++ < 40)) || (($(bytes_read "$pid") < all_read && samples < 400)); do
    now=$(rss_kb "$pid")
    ((now > most)) && most=$now
    sleep 0.1
  done
  echo "$most"
  (($(bytes_read "$pid") >= all_read))
}
# The first paste may meet what the sound and the libraries still set up on
# their first use; a second paste, of three times as many keys, finds
# buffers that hold only what they are bounded to, so it adds next to nothing
# (a few hundred kB of a sanitized build's own), where an unbounded chain
# grows by some 10 bytes a key, 3 MB here.
first=$(peak_during_paste "$work/paste") || fail "the keyer never read all of the first paste"
expect_cells_within 10 4 1 "ee"
second=$(peak_during_paste "$work/long_paste") || fail "the keyer never read all of the second paste"
((second - first < 1024)) || fail "memory grew from $first to $second kB with a second paste"
start=$(date +%s%N)
keys Escape
while [[ -e /proc/$pid ]] && (($(date +%s%N) - start < 1000000000)); do sleep 0.02; done
[[ -e /proc/$pid ]] && fail "Esc did not end the keyer within a second"
expect_restored 0

echo "== Ctrl+C in the level menu restores the terminal"
start_shell 80 25 /tmp || exit 1
run "$keyer"
wait_for "PRINCIPIANTE"
keys C-c
expect_restored 130

finish
