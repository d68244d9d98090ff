# The kit as `cmake --install` lays it out under /usr, staged in a temporary
# DESTDIR: programs, pages, manual pages and documents in GNUInstallDirs'
# places, and the staged tutor finding its pages from / (beside its
# executable) in tmux.
build=$1
source "$(dirname "$0")/../e2e/lib.sh"
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; finish; }

echo "== the layout"
programs=(tutor)
[[ -x $BIN_DIR/keyer ]] && programs+=(keyer)
for program in "${programs[@]}"; do
  for f in usr/bin/$program usr/share/man/man1/$program.1.gz; do
    [[ -s $stage/$f ]] || fail "nothing installed at /$f"
  done
  gzip -t "$stage/usr/share/man/man1/$program.1.gz" || fail "$program.1.gz is not gzip"
  version=$("$stage/usr/bin/$program" --version)
  [[ $version == "$program (radioexamen) "* ]] || fail "$program --version: '$version'"
done
for f in usr/share/radioexamen/TEORIA/TINICIAL.DN usr/share/radioexamen/TELEGRAF/P8.DN \
  usr/share/radioexamen/TRANSMIS/PTRANS.DN usr/share/doc/radioexamen/SOURCES.md \
  usr/share/doc/radioexamen/copyright usr/share/doc/radioexamen/changelog.gz; do
  [[ -s $stage/$f ]] || fail "nothing installed at /$f"
done
grep -q '^License: CC-BY-SA-4.0-Int$' "$stage/usr/share/doc/radioexamen/copyright" ||
  fail "the copyright file lacks the fonts' licence"
# Everything under the prefix's standard places, nothing elsewhere.
stray=$(cd "$stage" && find . -type f | grep -Ev '^\./usr/(bin|share/(radioexamen|man/man1|doc/radioexamen))/')
[[ -z $stray ]] || fail "files outside the standard places: $stray"

echo "== the staged tutor, started from /, shows its menu"
start_shell 80 25 /
run "$stage/usr/bin/tutor"
wait_for "CODIGO MORSE"
keys S
sleep 0.2
keys Enter
expect_restored 0
finish
