# Every tracked C++ file is as clang-format lays it out (.clang-format); run
# `make format` to put a file right. The tree is formatted with clang-format
# 14 (Debian 12); another major version may lay out a construct differently,
# so there a difference skips the check instead of failing it.
formatted_with=14
skip=77

cd "$(dirname "$0")/.." || exit 1
command -v clang-format >/dev/null || { echo "clang-format is missing: skipped"; exit $skip; }
files=$(git ls-files '*.cpp' '*.hpp' 2>/dev/null) || { echo "not a git checkout: skipped"; exit $skip; }
[[ -n $files ]] || { echo "no tracked C++ files: skipped"; exit $skip; }

# xargs -r: no run without files; -d '\n': names as they are.
if printf '%s\n' "$files" | xargs -r -d '\n' clang-format --dry-run --Werror; then
  echo "$(printf '%s\n' "$files" | wc -l) files formatted"
  exit 0
fi
version=$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [[ $version != "$formatted_with" ]]; then
  echo "clang-format $version differs from $formatted_with, the version the tree is formatted with: skipped"
  exit $skip
fi
echo "files differ from clang-format's layout: run make format"
exit 1
