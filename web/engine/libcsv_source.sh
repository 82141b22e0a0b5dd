#!/usr/bin/env bash
# Unpacks Debian's source package of libcsv, of the version the program
# links (libcsv-dev), into DIR, so that the web page's module compiles the
# same CSV reader. apt-get reads the machine's own archives as sources,
# with package lists of its own beside DIR: the machine's are left as
# they are.
#   libcsv_source.sh DIR
set -euo pipefail
dest=$1
apt=$dest.apt
rm -rf "$dest" "$apt"
mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/download"
for list in /etc/apt/sources.list.d/*.sources; do
  [ -e "$list" ] && sed 's/^Types:.*/Types: deb-src/' "$list" >"$apt/parts/$(basename "$list")"
done
for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -e "$list" ] && grep -E '^deb ' "$list" | sed 's/^deb /deb-src /' >"$apt/parts/$(basename "$list").list" || true
done
options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/parts"
         -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1)
# The machine's own architecture: the arm64 build may have libcsv-dev:arm64 beside it.
version=$(dpkg-query -W -f='${source:Version}' "libcsv-dev:$(dpkg --print-architecture)")
apt-get "${options[@]}" -qq update
(cd "$apt/download" && apt-get "${options[@]}" -qq source --download-only "libcsv=$version" 2>/dev/null)
dpkg-source --no-check -x "$apt/download"/libcsv_*.dsc "$dest" >/dev/null
rm -rf "$apt"
test -f "$dest/libcsv.c"
