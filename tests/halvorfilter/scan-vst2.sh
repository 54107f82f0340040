#!/bin/sh
# Runs Ardour's VST2 scanner on a copy of the plug-in and expects it listed
# with its name, stereo in and six out. Exits 77 (skipped) without Ardour.
plugin="$1"
name="$2"
lib=/usr/lib/ardour7
scanner="$lib/ardour-vst-scanner"

if [ ! -x "$scanner" ]; then
    echo "skipped: $scanner is not installed"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$plugin" "$work/plugin.so" || exit 1
log="$work/scan.log"
XDG_CACHE_HOME="$work/cache" HOME="$work" LD_LIBRARY_PATH="$lib" timeout -k 5 60 "$scanner" -v "$work/plugin.so" >"$log" 2>&1
cat "$log"
grep -q "Found Plugin: '.*' $name\$" "$log" || { echo "not listed: $name"; exit 1; }
grep -q 'n_inputs="2" n_outputs="6"' "$log" || { echo "not stereo to six outputs"; exit 1; }
