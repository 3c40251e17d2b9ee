#!/usr/bin/env bash
# The install, end to end: into a scratch prefix, the files it must hold,
# the desktop entry and AppStream metadata through their validators (where
# installed), the licences and versions the files state agreeing, then a run
# started from / that must play from the installed content and write only into
# its user folder; and the same after the prefix was moved.
#
# usage: install_test.sh BUILD_DIR APP_ID PROGRAM_DIR
#   PROGRAM_DIR: where the program goes under the prefix (games, or bin)
set -euo pipefail
build=$1
id=$2
programdir=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  "$programdir/pelune"
  share/pelune/pelune-content.txt
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  share/man/man6/pelune.6.gz
  share/doc/pelune/copyright
  share/doc/pelune/changelog.gz
)
for size in 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || fail "the install has no $f"
done
[ -x "$prefix/$programdir/pelune" ] || fail "$programdir/pelune is not executable"
# The content is installed whole, and nothing but the game is installed.
diff <(cd "$build/content" && find dat -type f | sort) \
  <(cd "$prefix/share/pelune" && find dat -type f | sort) >/dev/null ||
  fail "share/pelune/dat differs from the build's content"
extra=$(cd "$prefix" && find . -type f ! -path './share/pelune/dat/*' | sed 's|^\./||' | sort)
diff <(printf '%s\n' "${expected[@]}" | sort) <(printf '%s\n' "$extra") >/dev/null ||
  fail "unexpected files in the install: $(comm -13 <(printf '%s\n' "${expected[@]}" | sort) <(printf '%s\n' "$extra") | tr '\n' ' ')"

if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
else
  echo "desktop-file-validate is not installed: skipped"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" >"$scratch/as.txt" 2>&1 ||
    { cat "$scratch/as.txt"; fail "appstreamcli validate"; }
else
  echo "appstreamcli is not installed: skipped"
fi
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/pelune.6.gz" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "the man page: $warnings"
fi

# The licences: the metainfo's project_license is the set the copyright file
# names, and the content's own statement names the licence the copyright file
# gives the installed content.
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
copyright="$prefix/share/doc/pelune/copyright"
declared=$(sed -n 's|.*<project_license>\(.*\)</project_license>.*|\1|p' "$metainfo" |
  sed 's/ AND /\n/g' | sort -u)
named=$(sed -n 's/^License: *//p' "$copyright" | sort -u)
[ -n "$declared" ] && [ "$declared" = "$named" ] ||
  fail "project_license ($(echo $declared)) is not the copyright file's licences ($(echo $named))"
content_licence=$(awk -v RS= '/usr\/share\/pelune\/\*/' "$copyright" | sed -n 's/^License: *//p')
[ -n "$content_licence" ] || fail "the copyright file names no licence for usr/share/pelune/*"
grep -qF "($content_licence)" "$prefix/share/pelune/pelune-content.txt" ||
  fail "pelune-content.txt does not state $content_licence"
# The versions: the changelog's newest entry, the metainfo's newest release
# and the manual page's.
changelog_version=$(gzip -dc "$prefix/share/doc/pelune/changelog.gz" | sed -n '1s/^pelune (\([^)]*\)).*/\1/p')
release_version=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
man_version=$(gzip -dc "$prefix/share/man/man6/pelune.6.gz" | sed -n 's/^\.TH .*"pelune \([^"]*\)".*/\1/p')
[ -n "$changelog_version" ] && [ "$changelog_version" = "$release_version" ] &&
  [ "$changelog_version" = "$man_version" ] ||
  fail "versions differ: changelog '$changelog_version', metainfo '$release_version', man page '$man_version'"

# Started from /, with no content anywhere else to find: it plays from the
# install, and writes Log.txt and txt.txt into the user folder only.
play() {
  local bin=$1 user=$2
  touch "$scratch/stamp"
  sleep 1
  (cd / && env -u PELUNE_DATA_DIR PELUNE_USER_DIR="$user" XDG_DATA_DIRS="$scratch/none" \
    XDG_CACHE_HOME="$scratch/cache" "$bin" --headless --frames 150 --seed 1) ||
    fail "$bin did not run from /"
  [ -f "$user/Log.txt" ] || fail "no Log.txt in the user folder"
  [ "$(wc -l <"$user/txt.txt")" -eq 150 ] || fail "txt.txt in the user folder has not 150 lines"
  if grep -E 'cannot|read error|not found' "$user/Log.txt"; then
    fail "the run did not find its content"
  fi
  changed=$(find "$(dirname "$(dirname "$bin")")" -newer "$scratch/stamp")
  [ -z "$changed" ] || fail "the run wrote into the install: $changed"
}
play "$prefix/$programdir/pelune" "$scratch/user"
mv "$prefix" "$scratch/moved"
play "$scratch/moved/$programdir/pelune" "$scratch/user2"
echo "install: ${#expected[@]} files and the content; validators, licences, versions and runs from / passed"
