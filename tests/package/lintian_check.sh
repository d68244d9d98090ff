#!/usr/bin/env bash
# lintian on the kit's package, allowing only what a package built outside
# Debian's archive cannot avoid.
set -euo pipefail
deb=$1
# Tags a local package cannot help: without DEBEMAIL it has no maintainer
# address to give, so the placeholder's host is bogus.
allowed='^(bogus-mail-host|bogus-mail-host-in-debian-changelog)$'
if ! command -v lintian >/dev/null; then
  echo "lintian is missing: not checked"
  exit 0
fi
out=$(lintian --tag-display-limit 0 --display-level '>=pedantic' "$deb" 2>&1 || true)
echo "$out"
bad=$(echo "$out" | awk -F': ' '/^[EWIPX]: /{split($3, t, " "); print t[1]}' | grep -Ev "$allowed" || true)
if [[ -n $bad ]]; then
  echo "lintian: tags not allowed:" $bad
  exit 1
fi
echo "lintian: nothing beyond what a local package cannot avoid"
