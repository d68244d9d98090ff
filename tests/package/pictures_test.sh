# The pictures in docs/ are what `make pictures` renders from the pages and
# the tutor as they are now; a page or menu change needs `make pictures`.
screens=$1 dntool=$2 data=$3 docs=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$screens" "$data" "$work/main_menu.DN" || exit 1
"$dntool" png "$work/main_menu.DN" "$work/main_menu.png" || exit 1
"$dntool" png "$data/TELEGRAF/P8.DN" "$work/morse_table.png" || exit 1
status=0
for picture in main_menu.png morse_table.png; do
  if ! cmp -s "$work/$picture" "$docs/$picture"; then
    echo "FAIL: docs/$picture is stale: run make pictures and commit it"
    status=1
  fi
done
exit $status
