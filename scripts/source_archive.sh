#!/usr/bin/env bash
# Packs the committed tree as build/trovela-<version>.tar.gz and prints that path. Outside git
# the version cannot be derived from history, so the archive carries it in the file VERSION,
# which the build reads. Usage: scripts/source_archive.sh [CHECKOUT] (default: this one)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "${1:-$here}"
read -r version commit epoch < <(cmake -DSOURCE_DIR="$PWD" -DPRINT=ON -P "$here/cmake/Version.cmake")
mkdir -p build
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
echo "$version $commit $epoch" >"$stage/VERSION"
archive=build/trovela-$version.tar.gz
git archive --format=tar.gz --prefix="trovela-$version/" --add-file="$stage/VERSION" -o "$archive" HEAD
echo "$PWD/$archive"
