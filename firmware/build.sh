#!/bin/sh
# Builds the interface firmware into OUTDIR (default: this folder) and writes
# trovela_interface.hex there. The committed .hex is this script's output, so Trovela itself
# builds without an AVR toolchain; tests rebuild it and compare.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
mkdir -p "$out"
cd "$here"

avr-gcc -mmcu=atmega328p -DF_CPU=16000000UL -std=c99 -Os -Wall -Wextra -Werror \
    -ffunction-sections -fdata-sections -Wl,--gc-sections \
    -o "$out/trovela_interface.elf" trovela_interface.c

# Through a flat binary, so the records are 16 bytes each and contiguous from 0 and every
# 128-byte flash page is filled by whole records, even where initialised data follows .text.
avr-objcopy -O binary -j .text -j .data "$out/trovela_interface.elf" "$out/trovela_interface.bin"
avr-objcopy -I binary -O ihex "$out/trovela_interface.bin" "$out/trovela_interface.hex"
rm -f "$out/trovela_interface.bin"
