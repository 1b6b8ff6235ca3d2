#!/usr/bin/env bash
# `cmake --install` into a scratch prefix lays out every file and nothing else.
# Usage: install_layout.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
. "$source/tests/install/installed_tree.sh"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
check_installed_tree "$prefix" "$source"
no_search_path "$build/trovela"
no_search_path "$prefix/bin/trovela"
echo "ok: kein Bibliothekspfad im Programm (Bau und Installation)"
echo "PASS: cmake --install nach $prefix"
