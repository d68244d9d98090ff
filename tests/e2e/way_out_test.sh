# The terminal as the user had it after each program, beyond the settings
# every way out restores: the cursor's shape is sent back only by a program
# that changed it (the keyer's underline), so a user's own bar or blinking
# cursor stays theirs; on a terminal without an alternate screen (the Linux
# console) the last screen is cleared instead of staying under the prompt.
source "$(dirname "$0")/lib.sh"

# The cursor's shape back to the terminal's default, as terminfo has it.
shape_reset=$(tput -T tmux-256color Se 2>/dev/null)
[[ -n $shape_reset ]] || { echo "no Se for tmux-256color: skipped"; exit $skip_code; }

# sent FILE: how often FILE (what the program wrote, from script(1)) holds
# the shape reset.
sent() { grep -aoF -- "$shape_reset" "$1" | wc -l; }

echo "== the tutor, which never shapes the cursor, leaves its shape alone"
start_shell 80 25 "$work" || finish
run "script -qfec '$BIN_DIR/tutor' $work/tutor.out"
wait_for "CODIGO MORSE"
keys S
keys Enter
expect_restored 0
(($(sent "$work/tutor.out") == 0)) || fail "the tutor sent the cursor's shape back (Se)"

echo "== the keyer, which shows an underline cursor, gives the shape back once"
start_shell 80 25 "$work" || finish
run "script -qfec '$BIN_DIR/keyer' $work/keyer.out"
wait_for "PRINCIPIANTE"
keys Enter
wait_for "LAS MAYUSCULAS ESTAN DESACTIVADAS"
keys x
keys e
expect_cells_within 5 4 1 "e"
# The cursor comes back once the letter's Morse has sounded.
tries=100
until [[ $(tm display -p -t e2e '#{cursor_flag}') == 1 ]] || ((tries-- == 0)); do sleep 0.05; done
((tries >= 0)) || fail "the keyer's cursor never came back after the letter sounded"
keys Escape
expect_restored 0
(($(sent "$work/keyer.out") == 1)) || fail "the keyer sent Se $(sent "$work/keyer.out") times, not once"

echo "== TERM=linux (no alternate screen): the tutor's screen is cleared on the way out"
start_shell 80 25 "$work" || finish
run "TERM=linux $BIN_DIR/tutor"
wait_for "CODIGO MORSE"
keys S
keys Enter
wait_for "RC=0"
screen_text | grep -qF "CODIGO MORSE" && fail "the menu stayed on the screen under the prompt"
finish
