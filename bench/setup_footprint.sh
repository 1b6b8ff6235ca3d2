#!/usr/bin/env bash
# What the start command and the test command install on a machine that has only a given
# baseline of packages: apt's own simulation against a dpkg status reduced to that baseline,
# so nothing is installed or downloaded. Prints packages and installed size per set.
# Usage: bench/setup_footprint.sh BASELINE_LIST
#   BASELINE_LIST: one package name a line (further tab-separated columns are ignored), for
#   example the package list of a fresh machine image; "-" for Debian's required and important
#   packages only.
set -euo pipefail
cd "$(dirname "$0")/.."
baseline=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ "$baseline" = - ]; then
    dpkg-query -W -f='${Package} ${Priority}\n' | awk '$2 == "required" || $2 == "important" {print $1}'
else
    awk -F'\t' '$1 == "apt" {sub(/:.*/, "", $2); print $2} NF == 1 && !/^#/ {print $1}' "$baseline"
fi | sort -u >"$work/listed"
# With everything they depend on, as a real machine has it, or apt finds the status broken.
dpkg-query -W -f='${Package}\n' | sort -u >"$work/here"
comm -12 "$work/listed" "$work/here" >"$work/present"
xargs apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances <"$work/present" 2>/dev/null |
    sed -n 's/^\([^ <][^ ]*\)$/\1/p; s/^ *\(Pre\)\?Depends: \([^ <]*\)$/\2/p' | sed 's/:.*//' |
    cat - "$work/present" | sort -u | comm -12 - "$work/here" >"$work/names"

# The installed stanzas of those packages make the reduced status.
awk -v names="$work/names" '
    BEGIN { while ((getline n < names) > 0) keep[n] = 1; RS = ""; ORS = "\n\n" }
    { split($0, lines, "\n"); sub(/^Package: /, "", lines[1]); if (lines[1] in keep) print }
' /var/lib/dpkg/status >"$work/status"

# The three sets exactly as scripts/setup.sh lists them.
eval "$(sed -n '/^program_packages=(/,/^)/p; /^package_packages=(/p; /^test_packages=(/,/^)/p' scripts/setup.sh)"

footprint() {
    local label=$1
    shift
    apt-get install --simulate --no-install-recommends -o Dir::State::status="$work/status" "$@" 2>/dev/null |
        awk '/^Inst /{print $2}' >"$work/inst"
    local kb
    kb=$(xargs -r apt-cache show --no-all-versions <"$work/inst" 2>/dev/null |
        awk '/^Installed-Size: / {kb += $2} END {print kb + 0}')
    printf '%-28s %4d Pakete  %6d MB installiert\n' "$label" "$(wc -l <"$work/inst")" $((kb / 1024))
}

echo "Ausgangslage: $(grep -c '^Package:' "$work/status") Pakete"
footprint "Start (setup.sh --program)" "${program_packages[@]}"
footprint "Test (setup.sh)" "${program_packages[@]}" "${package_packages[@]}" "${test_packages[@]}"
