#!/usr/bin/env bash
# Start and test command on a machine without sudo, run by a user who is not root, with
# packages missing: each says in German how to install them as root or how to set up sudo,
# and ends with 1, instead of "sudo: command not found".
# Usage: setup_without_sudo.sh SOURCE_DIR   Exit 77: skipped (sudo installed, or not root to
# switch to another user).
set -euo pipefail
source=$1
. "$source/tests/install/installed_tree.sh"
command -v sudo >/dev/null && { echo "SKIP: sudo ist installiert"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "SKIP: braucht root, um als nobody zu starten"; exit 77; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The scripts in a folder that nobody may read, and a dpkg-query that finds nothing installed.
mkdir -p "$scratch/tree/scripts" "$scratch/bin"
cp "$source"/scripts/{setup,start,test}.sh "$scratch/tree/scripts/"
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/dpkg-query"
chmod -R a+rX "$scratch"
chmod a+x "$scratch/bin/dpkg-query"
for script in start.sh test.sh; do
    status=0
    setpriv --reuid=nobody --regid=nogroup --clear-groups env PATH="$scratch/bin:/usr/bin:/bin" HOME=/nonexistent \
        "$scratch/tree/scripts/$script" >"$scratch/out" 2>"$scratch/err" </dev/null || status=$?
    [ "$status" = 1 ] || { cat "$scratch/err"; fail "$script endet mit $status statt 1"; }
    grep -q "command not found\|Befehl nicht gefunden" "$scratch/err" && fail "$script: $(cat "$scratch/err")"
    for expected in "sudo ist aber nicht installiert\|aber sudo ist nicht installiert" "su -" \
        "apt-get install --no-install-recommends .*g++" "apt-get install sudo" "usermod -aG sudo nobody"; do
        grep -q -- "$expected" "$scratch/err" || { cat "$scratch/err"; fail "$script sagt nicht \"$expected\""; }
    done
    echo "ok: $script ohne root und ohne sudo"
done
cat "$scratch/err"
echo "PASS"
