# The Q-code and Morse code sections in a real terminal (tmux): the sub-menu,
# the ring of six reference pages, a few quiz questions answered right and
# wrong, Esc back to the menu, and the Morse table page.
source "$(dirname "$0")/lib.sh"
tutor="$BIN_DIR/tutor"

highlight="15/4"

# expect_menu_highlight N: entry N (row 6 + N) shows in the highlight colours.
expect_menu_highlight() {
  local tries=100 got
  while ((tries-- > 0)); do
    got=$(cells $((6 + $1)) 5 33)
    [[ ${got##*$'\n'} == "$highlight" ]] && return 0
    sleep 0.05
  done
  fail "entry $1 is not highlighted"
}

# expect_count ROW COLUMN N: the quiz count there reads N.
expect_count() { expect_cells_within 5 "$1" "$2" " $3 "; }

# The phrase on screen and the code that answers it, once the caller has seen
# the question's count. The count is written first, the phrase and the code's
# first letters with "?" after it, and then the quiz waits for the answer:
# the tutor asleep in poll once the count has shown has drawn the rest. (A
# wrong answer's tune sleeps in poll too, but before the count is written.)
# Nothing on the screen tells a phrase drawn again from the one before it.
phrase_code() {
  local pid line1 line2 code tries=100
  pid=$(program_pid tutor)
  while ((tries-- > 0)); do
    if waits_for_input "$pid"; then
      line1=$(cells 11 48 29 | head -1)
      line2=$(cells 12 48 29 | head -1)
      if code=$("$TESTS_DIR/quiz_answer" "$line1" "$line2") &&
        [[ $(cells 15 69 3) == "${code:0:2}?"$'\n'"14/0" ]]; then
        echo "$code"
        return 0
      fi
    fi
    sleep 0.05
  done
  return 1
}

start_shell 80 25 /tmp || exit 1
run "$tutor"
wait_for "MORSE"

echo "== Q opens the sub-menu with the section's information"
keys q
expect_cells_within 5 10 30 " TABLA...... "
expect_cells 10 30 " TABLA...... " "14/1"
expect_cells 11 30 " EJERCICIO.. " "0/3"
expect_cells 8 48 " por ello, es fácil entablar" "7/0"

echo "== TABLA: six pages in a ring, Esc back to the whole menu"
keys Enter
wait_for "página 1 de 6"
for page in 2 3 4 5 6 1; do
  keys Space
  wait_for "página $page de 6" || break
done
keys Escape
wait_for "MORSE"
expect_menu_highlight 2

echo "== EJERCICIO: answers right, wrong and in lower case"
keys q
expect_cells_within 5 10 30 " TABLA...... "
keys Down
expect_cells_within 5 11 30 " EJERCICIO.. "
expect_cells 11 30 " EJERCICIO.. " "14/1"
keys Enter
wait_for "PREGUNTAS:"
expect_count 6 60 1
code=$(phrase_code) || fail "no phrase of the quiz on rows 11 and 12"
expect_cells 15 69 "${code:0:2}?" "14/0"
keys "${code:2:1}"
expect_count 17 59 1
expect_cells 14 71 "$code" "7/0"
expect_count 6 60 2

code=$(phrase_code) || fail "no phrase of the quiz on rows 11 and 12"
wrong=A
[[ ${code:2:1} == A ]] && wrong=B
keys "$wrong"
expect_count 18 56 1
expect_cells 14 71 "${code:0:2}$wrong" "7/0"
expect_count 6 60 3

code=$(phrase_code) || fail "no phrase of the quiz on rows 11 and 12"
keys "$(tr 'A-Z' 'a-z' <<<"${code:2:1}")"
expect_count 17 59 2
expect_count 6 60 4

echo "== Esc leaves the quiz for the main menu"
# Opened with its letter, the menu shows its start-up hints again above.
keys Escape
expect_cells_within 5 17 48 "                             "
expect_cells 14 48 "                             "
expect_cells 18 48 "                             "
expect_menu_highlight 2

echo "== M: the Morse information stage, then the Morse table page"
keys m
expect_cells_within 5 6 48 "   Código que permite la co-"
keys Enter
wait_for "CODIGO MORSE INTERNACIONAL"
# A single page: Space changes nothing.
page=$(tm capture-pane -p -e -t e2e)
keys_read tutor Space
[[ $(tm capture-pane -p -e -t e2e) == "$page" ]] || fail "Space turned or left the Morse table"
keys Escape
wait_for "MENU PRINCIPAL"
expect_menu_highlight 1

echo "== S and Enter end the program"
keys S
expect_menu_highlight 13
keys Enter
expect_restored 0

finish
