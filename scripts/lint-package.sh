#!/usr/bin/env bash
# lintian over the Debian package: fails when it reports any error or
# warning. The one tag expected, national-encoding on the Shift-JIS data
# files, is overridden in the package (dist/pelune.lintian-overrides) and is
# listed, not counted. Informational tags are not counted either.
#
# usage: lint-package.sh DEB
set -euo pipefail
deb=$1
[ -f "$deb" ] || {
  echo "no package: $deb" >&2
  exit 1
}
report=$(mktemp)
trap 'rm -f "$report" "$report.err"' EXIT

# lintian fails on errors (and when it cannot run); the warnings are found in
# its report. (--fail-on warning cannot be used with --show-overrides: lintian
# 2.116 then exits 2 on a clean package.)
status=0
lintian --tag-display-limit 0 --show-overrides "$deb" >"$report" 2>"$report.err" || status=$?
# Run as root, lintian says so; anything else it says on stderr is shown.
grep -v '^running with root privileges' "$report.err" >&2 || true

if [ "$status" -ne 0 ] || grep -qE '^[EW]: ' "$report"; then
  grep -vE '^(O|N): ' "$report" >&2 || true
  echo "FAIL: lintian reports errors or warnings on $(basename "$deb") (status $status)" >&2
  exit 1
fi
overridden=$(grep '^O: ' "$report" | awk '{print $3}' | sort | uniq -c | awk '{printf " %s x%s", $2, $1}')
echo "lintian: $(basename "$deb") has no error and no warning; overridden:${overridden:- none}"
