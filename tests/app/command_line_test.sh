# A program's command line as a shell sees it: --help and --version on
# stdout with status 0, a refused command line in one line on stderr with
# status 2, and none of them touching the terminal (stdin is not one here).
program=$1
name=$(basename "$program")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS STDOUT-PATTERN STDERR-PATTERN ARGUMENTS...: grep -E patterns,
# an empty pattern meaning an empty stream.
expect() {
  local status=$1 out=$2 err=$3 rc
  shift 3
  "$program" "$@" >"$work/out" 2>"$work/err" </dev/null
  rc=$?
  [[ $rc == "$status" ]] || fail "$name $*: status $rc, expected $status"
  for stream in out err; do
    local pattern=${!stream}
    if [[ -z $pattern ]]; then
      [[ ! -s $work/$stream ]] || fail "$name $*: std$stream not empty: $(cat "$work/$stream")"
    else
      grep -qE -- "$pattern" "$work/$stream" || fail "$name $*: std$stream lacks '$pattern'"
    fi
  done
}

expect 0 "^$name \\(radioexamen\\) [0-9]+\\.[0-9]+" "" --version
expect 0 "^Uso: $name \\[--data DIR\\]" "" --help
expect 0 "^Uso: $name" "" -h
expect 2 "" "^$name: opción desconocida: --nada \\(ayuda: $name --help\\)$" --nada
expect 2 "" "^$name: argumento no admitido: otro" otro
expect 2 "" "^$name: --data necesita un directorio" --data
expect 2 "" "^$name: --data: no es un directorio: $work/no" --data "$work/no"
# Refused before anything else: no terminal is needed to say so.
expect 2 "" "opción desconocida" --data "$work" --nada
for stream in "$work"/err; do
  [[ $(wc -l <"$stream") -le 1 ]] || fail "$name: the refusal takes more than one line"
done
# Without a terminal the program says so and ends with status 1.
expect 1 "" "^$name: " --data "$work"

# Control bytes of an argument or a path show escaped, never reach the
# terminal raw.
expect 2 "" '^'"$name"': opción desconocida: --x\\e\]0;T\\x07 ' $'--x\e]0;T\a'
expect 2 "" 'no es un directorio: .*/datos\\e\[2J ' --data "$work/"$'datos\e[2J'
grep -q $'\e' "$work/err" && fail "$name: an ESC reached stderr raw: $(cat -v "$work/err")"

# --window with no display to open it on: said in Spanish, status 1, at once
# (well within a second on a quiet machine; three seconds leave room for a
# sanitized build on a machine busy with the rest of the suite), never a
# window drawn nowhere (SDL's offscreen or dummy driver), which ran until
# the timeout.
for display in unset :97; do
  start=$(date +%s%N)
  if [[ $display == unset ]]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 10 "$program" --window \
      --data "$work" >"$work/out" 2>"$work/err" </dev/null
  else
    # libdbus, which SDL brings up, keeps its buffers: not ours.
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=$display \
      LSAN_OPTIONS="suppressions=$(dirname "$0")/../e2e/window.supp:print_suppressions=0" \
      timeout 10 "$program" --window \
      --data "$work" >"$work/out" 2>"$work/err" </dev/null
  fi
  rc=$?
  took_ms=$((($(date +%s%N) - start) / 1000000))
  [[ $rc == 1 ]] || fail "$name --window with DISPLAY $display: status $rc, expected 1"
  ((took_ms < 3000)) || fail "$name --window with DISPLAY $display: ended after $took_ms ms"
  grep -qE "^$name: no se puede abrir una ventana" "$work/err" ||
    fail "$name --window with DISPLAY $display: stderr '$(cat "$work/err")'"
  # Ours alone: no library's English line (SDL's Wayland probe said one).
  [[ $(wc -l <"$work/err") == 1 ]] || fail "$name --window with DISPLAY $display: '$(cat "$work/err")'"
done

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
