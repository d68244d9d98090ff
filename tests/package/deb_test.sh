#!/usr/bin/env bash
# The kit's Debian package on a fresh Debian root: its declared dependencies,
# its files, then an install with apt into a minimal root made by
# debootstrap from the configured mirror, where `tutor --version` and
# `keyer --version`, the manual pages (read with man), the programs' first
# menus (in tmux, started from /), the tutor's window opened by its desktop
# entry's command (under Xvfb) and the keyer's Morse through a sound server
# (a PulseAudio null sink, recorded) must work. Needs root and the Debian
# mirror; `make deb-test` runs it.
set -uo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../sound_server.sh"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

[[ $(id -u) == 0 ]] || { echo "deb_test: needs root (debootstrap, chroot)"; exit 1; }
for tool in debootstrap tmux Xvfb xdotool pulseaudio parec; do
  command -v $tool >/dev/null || { echo "deb_test: $tool is missing"; exit 1; }
done

echo "== dependencies declared from the linked libraries"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# SDL and ALSA are loaded when first needed, so dpkg-shlibdeps cannot see them.
# Package names alone, a release's "t64" suffix taken off.
depends_names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (:].*//; s/t64$//')
for lib in libc6 libstdc++6 libncursesw6 libsdl2-2.0-0 libasound2; do
  grep -qxF -- "$lib" <<<"$depends_names" || fail "no dependency on $lib"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
[[ $recommends == *libchafa0* ]] || fail "libchafa is not recommended"

echo "== files"
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
expected=(./usr/bin/tutor ./usr/share/man/man1/tutor.1.gz
  ./usr/share/applications/radioexamen-tutor.desktop
  ./usr/share/icons/hicolor/scalable/apps/radioexamen-tutor.svg
  ./usr/share/radioexamen/TEORIA/TINICIAL.DN ./usr/share/radioexamen/TELEGRAF/P8.DN
  ./usr/share/doc/radioexamen/copyright ./usr/share/doc/radioexamen/changelog.gz
  ./usr/share/doc/radioexamen/SOURCES.md)
has_keyer=0
if grep -qx './usr/bin/keyer' <<<"$files"; then
  has_keyer=1
  expected+=(./usr/share/man/man1/keyer.1.gz ./usr/share/radioexamen/TRANSMIS/PTRANS.DN
    ./usr/share/applications/radioexamen-keyer.desktop
    ./usr/share/icons/hicolor/scalable/apps/radioexamen-keyer.svg)
fi
for f in "${expected[@]}"; do
  grep -qxF -- "$f" <<<"$files" || fail "the package lacks $f"
done

# The mirror and suite the machine's own apt uses.
mirror=$(awk '/^URIs:/{print $2; exit} /^deb /{print $2; exit}' \
  /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null)
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
mirror=${mirror:-http://deb.debian.org/debian}
root=$(mktemp -d /tmp/radioexamen-root.XXXXXX)
socket="radioexamen-deb-$$"
tm() { tmux -L "$socket" "$@"; }
work=$(mktemp -d /tmp/radioexamen-deb-work.XXXXXX)
xvfb_pid=
cleanup() {
  tm kill-server 2>/dev/null
  stop_sound_server
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  for m in proc dev/pts dev tmp/.X11-unix "$work"; do umount "$root/${m#/}" 2>/dev/null; done
  rm -rf "$work"
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT

echo "== a fresh $suite root from $mirror"
# One more try after a failure: the mirror is the network's.
for try in 1 2; do
  debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$root.log" 2>&1 && break
  status=$?
  echo "debootstrap ended with status $status (try $try):"
  tail -20 "$root.log"
  ((try == 2)) && { echo "deb_test: debootstrap failed"; rm -f "$root.log"; exit 1; }
  rm -rf --one-file-system "$root" && mkdir -p "$root"
done
rm -f "$root.log"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null
cp "$deb" "$root/tmp/radioexamen.deb"

echo "== apt installs the package and what it depends on"
if ! chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
  /tmp/radioexamen.deb >"$root/tmp/apt.log" 2>&1; then
  tail -20 "$root/tmp/apt.log"
  fail "apt-get install of the package failed"
fi

in_root() { chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root "$@"; }

echo "== the commands"
version=$(in_root tutor --version)
[[ $version =~ ^tutor\ \(radioexamen\)\ [0-9] ]] || fail "tutor --version: '$version'"
if ((has_keyer)); then
  version=$(in_root keyer --version)
  [[ $version =~ ^keyer\ \(radioexamen\)\ [0-9] ]] || fail "keyer --version: '$version'"
fi
in_root tutor --nada 2>/dev/null
[[ $? == 2 ]] || fail "an unknown option did not end with status 2"
echo "== the manual pages, read with man"
chroot "$root" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q man-db \
  >"$root/tmp/apt-man.log" 2>&1 || fail "man-db did not install"
for page in tutor keyer; do
  ((has_keyer)) || [[ $page == tutor ]] || continue
  text=$(in_root env MANWIDTH=80 LANG=C.UTF-8 man -P cat "$page" 2>&1)
  grep -q "^NOMBRE" <<<"$text" || fail "man $page: $(head -3 <<<"$text")"
  grep -q "^ESTADO DE SALIDA" <<<"$text" || fail "man $page shows no exit status"
done

# run_in_tmux PROGRAM TEXT KEYS...: starts PROGRAM in the root from /, waits
# for TEXT, sends each key, and expects the program to end with status 0.
run_in_tmux() {
  local program=$1 text=$2 shown=0
  shift 2
  tm kill-session -t deb 2>/dev/null
  tm new-session -d -x 80 -y 25 -s deb \
    "chroot $root env -i PATH=/usr/bin:/bin HOME=/root TERM=screen LANG=C.UTF-8 sh -c 'cd / && $program; echo RC=\$?; sleep 30'"
  for _ in $(seq 100); do
    if tm capture-pane -p -t deb | grep -qF "$text"; then shown=1; break; fi
    sleep 0.1
  done
  if ((!shown)); then
    fail "$program never showed '$text'"
    tm capture-pane -p -t deb
    return
  fi
  for key in "$@"; do
    tm send-keys -t deb "$key"
    sleep 0.3
  done
  for _ in $(seq 50); do
    tm capture-pane -p -t deb | grep -qF "RC=0" && return
    sleep 0.1
  done
  fail "$program did not end with status 0 after: $*"
  tm capture-pane -p -t deb
}

echo "== the tutor's menu in tmux, started from /: S, Enter ends it"
run_in_tmux tutor "CODIGO MORSE" S Enter
if ((has_keyer)); then
  echo "== the keyer's level menu in tmux, started from /: Esc ends it"
  run_in_tmux keyer "PRINCIPIANTE" Escape
fi

# The desktop as a user's: an X display and a sound server outside the root,
# reached through their sockets.
mkdir -p "$root/tmp/.X11-unix" "$root$work"
mount --bind "$work" "$root$work"
echo "== the tutor's desktop entry opens its window (Xvfb)"
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
if read -r -t 10 -u "$display_fd" display_number; then
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
  entry=$root/usr/share/applications/radioexamen-tutor.desktop
  command=$(sed -n 's/^Exec=//p' "$entry")
  # As a desktop starts it: a display, no terminal, from the home directory.
  chroot "$root" env -i PATH=/usr/bin:/bin HOME=/root DISPLAY=:$display_number \
    SDL_AUDIODRIVER=dummy setsid sh -c "cd /root && exec $command" </dev/null \
    >"$work/desktop.out" 2>&1 &
  launched=$!
  if window=$(DISPLAY=:$display_number timeout 20 xdotool search --sync --name '^tutor$' 2>/dev/null |
    head -n1) && [[ -n $window ]]; then
    DISPLAY=:$display_number xdotool windowclose "$window" 2>/dev/null ||
      DISPLAY=:$display_number xdotool windowkill "$window"
  else
    fail "the desktop entry's command ($command) opened no window: $(cat "$work/desktop.out")"
  fi
  kill "$launched" 2>/dev/null
  wait "$launched" 2>/dev/null
else
  fail "Xvfb did not start"
fi

echo "== the keyer sounds its Morse through a sound server"
if start_sound_server "$work"; then
  record_sound "$work/keyer.raw"
  tm kill-session -t deb 2>/dev/null
  tm new-session -d -x 80 -y 25 -s deb \
    "chroot $root env -i PATH=/usr/bin:/bin HOME=/root TERM=screen LANG=C.UTF-8 PULSE_SERVER=$PULSE_SERVER sh -c 'cd / && keyer; echo RC=\$?; sleep 30'"
  for _ in $(seq 100); do
    tm capture-pane -p -t deb | grep -qF "PRINCIPIANTE" && break
    sleep 0.1
  done
  tm send-keys -t deb Enter
  sleep 0.5
  tm send-keys -t deb x
  sleep 0.3
  tm send-keys -t deb e e e
  sleep 2
  tm send-keys -t deb Escape
  sleep 0.5
  stop_recording
  peak=$(sound_peak "$work/keyer.raw")
  echo "the recording's peak: $peak of 32767"
  ((peak > 1000)) || fail "the keyer's Morse did not reach the sound server: $(tm capture-pane -p -t deb | tail -5)"
else
  fail "the sound server did not start: $(tail -5 "$work/sound-server.log")"
fi

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "deb_test: all checks passed"
