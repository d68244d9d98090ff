# Helpers for the end-to-end tests: a private tmux server, a plain shell in a
# detached session, keys in and screens out. Sourced by the test scripts;
# TESTS_DIR and BIN_DIR come from CTest.

# Text lengths count characters, and tmux speaks UTF-8, whatever the caller's
# locale.
export LC_ALL=C.UTF-8

skip_code=77
command -v tmux >/dev/null || { echo "tmux is missing: skipped"; exit $skip_code; }

work=$(mktemp -d)
socket="radioexamen-e2e-$$"
failures=0
# exit-empty off: the server outlives the session that start_shell kills, so
# the next new-session never meets a server on its way out.
printf 'set -s exit-empty off\nset -g default-terminal tmux-256color\nset -g status off\nset -g escape-time 10\n' \
  >"$work/tmux.conf"
tm() { tmux -L "$socket" -f "$work/tmux.conf" "$@"; }
# remove_work: $work removed, once the programs the server ran have stopped
# writing in it (they go with the server, a moment after it).
remove_work() {
  local tries=100
  until rm -rf "$work" 2>/dev/null || ((tries-- == 0)); do sleep 0.05; done
  rm -rf "$work"
}
trap 'tm kill-server 2>/dev/null; remove_work' EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  tm capture-pane -p -t e2e 2>/dev/null
  echo "---"
  failures=$((failures + 1))
}

# start_shell WIDTH HEIGHT DIRECTORY: a shell with a known prompt, whose
# terminal settings are saved in $work/stty.before.
start_shell() {
  tm kill-session -t e2e 2>/dev/null
  tm new-session -d -x "$1" -y "$2" -s e2e -c "$3" \
    "env -i PATH=/usr/bin:/bin HOME=$work TERM=tmux-256color LANG=C.UTF-8 \
     ASAN_OPTIONS=log_path=$work/sanitizer \
     UBSAN_OPTIONS=print_stacktrace=1:log_path=$work/sanitizer \
     PS1='PROMPT\$ ' bash --norc --noprofile"
  wait_for 'PROMPT$' || return 1
  tm send-keys -t e2e "stty -g >$work/stty.before; clear" Enter
  wait_for_file "$work/stty.before"
}

screen_text() { tm capture-pane -p -t e2e; }

# wait_for TEXT [SECONDS]: until the screen shows TEXT.
wait_for() {
  local tries=$((${2:-20} * 20))
  while ((tries-- > 0)); do
    screen_text | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  fail "the screen never showed '$1'"
  return 1
}

wait_for_file() {
  local tries=400
  while ((tries-- > 0)); do
    [[ -s $1 ]] && return 0
    sleep 0.05
  done
  fail "no file $1"
  return 1
}

# run COMMAND: types a command line into the shell; its exit status is shown
# as "RC=n" when it ends.
run() { tm send-keys -t e2e "$1; echo RC=\$?" Enter; }

keys() { tm send-keys -t e2e "$@"; }

# cells ROW COLUMN LENGTH: the text of those cells, then their colours as CGA
# numbers "foreground/background".
cells() { tm capture-pane -p -e -t e2e | "$TESTS_DIR/pane_cells" "$1" "$2" "$3"; }

# expect_cells ROW COLUMN TEXT COLOURS (empty COLOURS: text only).
expect_cells() {
  local got
  got=$(cells "$1" "$2" "${#3}")
  local text=${got%%$'\n'*} colours=${got##*$'\n'}
  [[ $text == "$3" ]] || fail "row $1 column $2: '$text', expected '$3'"
  [[ -z $4 || $colours == "$4" ]] || fail "row $1 column $2 '$3': colours $colours, expected $4"
}

# expect_cells_within SECONDS ROW COLUMN TEXT [COLOURS]: until the cells show
# TEXT (in COLOURS, when given).
expect_cells_within() {
  local tries=$(($1 * 20)) got
  while ((tries-- > 0)); do
    got=$(cells "$2" "$3" "${#4}")
    [[ ${got%%$'\n'*} == "$4" && (-z $5 || ${got##*$'\n'} == "$5") ]] && return 0
    sleep 0.05
  done
  fail "row $2 column $3 never showed '$4'${5:+ in $5} (last '${got%%$'\n'*}' in ${got##*$'\n'})"
}

# expect_clock_advances FIRST: the clock at row 2, column 70, changes within
# three seconds of reading FIRST.
expect_clock_advances() {
  local tries=60
  while ((tries-- > 0)); do
    [[ $(cells 2 70 8 | head -1) != "$1" ]] && return 0
    sleep 0.05
  done
  fail "the clock stayed at $1"
}

# wait_gone TEXT: until the screen no longer shows TEXT.
wait_gone() {
  local tries=400
  while ((tries-- > 0)); do
    screen_text | grep -qF -- "$1" || return 0
    sleep 0.05
  done
  fail "the screen still shows '$1'"
}

# program_pid NAME: the pid of the program the shell runs (read from /proc:
# no procps needed).
program_pid() {
  local shell stat fields
  shell=$(tm display -p -t e2e '#{pane_pid}')
  for stat in /proc/[0-9]*/stat; do
    read -r -a fields <"$stat" 2>/dev/null || continue
    if [[ ${fields[1]} == "($1)" && ${fields[3]} == "$shell" ]]; then
      echo "${fields[0]}"
      return
    fi
  done
}

# waits_for_input PID: the program sleeps in poll. The terminal front end
# sleeps there once every key it read has been handed over and the screen is
# written out, in a wait for a key or in a tone's wait. A program that is
# running, or asleep elsewhere, shows another wait channel (or none).
waits_for_input() { [[ $(cat "/proc/$1/wchan" 2>/dev/null) == *poll* ]]; }

# bytes_read PID: what the program has read so far (its files and the terminal).
bytes_read() { awk '/^rchar:/ { print $2 }' "/proc/$1/io" 2>/dev/null; }

# input_queue: the bytes typed into the pane that no program has read yet
# (FIONREAD on its terminal, 0x541B on Linux).
input_queue() {
  perl -MFcntl -e 'sysopen(my $tty, $ARGV[0], O_RDONLY | O_NOCTTY | O_NONBLOCK) or exit 1;
    my $n = pack("L", 0); ioctl($tty, 0x541B, $n) or exit 1; print unpack("L", $n)' \
    "$(tm display -p -t e2e '#{pane_tty}')"
}

# keys_read NAME KEY...: sends the keys to the program NAME that the shell runs
# and waits until it has read them all and waits for input again: whatever
# they do is done and drawn. For keys that must change nothing on the screen;
# it fails if the program ends meanwhile. Not for a trailing lone Esc, which
# the terminal's decoder holds back for a moment in a poll of its own.
keys_read() {
  local name=$1 pid before tries=400
  shift
  pid=$(program_pid "$name")
  [[ -n $pid ]] || { fail "no $name running for the keys $*"; return 1; }
  before=$(bytes_read "$pid")
  keys "$@"
  while ((tries-- > 0)); do
    [[ -e /proc/$pid ]] || { fail "$name ended on the keys $*"; return 1; }
    if (($(bytes_read "$pid") > before)) && [[ $(input_queue) == 0 ]] && waits_for_input "$pid"; then
      return 0
    fi
    sleep 0.05
  done
  fail "$name never read the keys $* and waited again"
  return 1
}

# expect_restored STATUS: the program ended with STATUS and left the terminal
# as the shell had it: main screen, cursor shown, same settings, prompt back.
expect_restored() {
  wait_for "RC=$1" || return
  [[ $(tm display -p -t e2e '#{alternate_on}') == 0 ]] || fail "still on the alternate screen"
  [[ $(tm display -p -t e2e '#{cursor_flag}') == 1 ]] || fail "cursor left hidden"
  rm -f "$work/stty.after"
  tm send-keys -t e2e "stty -g >$work/stty.after" Enter
  wait_for_file "$work/stty.after" || return
  cmp -s "$work/stty.before" "$work/stty.after" ||
    fail "terminal settings changed: $(cat "$work/stty.before") -> $(cat "$work/stty.after")"
  # Typing echoes again: the shell reads a line.
  tm send-keys -t e2e "echo eco-\$((40 + 2))" Enter
  wait_for "eco-42"
}

finish() {
  # Sanitizer reports go to files: stderr is /dev/null while the screen is in use.
  for report in "$work"/sanitizer.*; do
    [[ -e $report ]] || continue
    fail "sanitizer report $(basename "$report"):"
    head -40 "$report"
  done
  if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
