#!/usr/bin/env bash
# Runs a windowed test on a virtual X display of its own, so that tests
# running side by side never share windows, focus or the pointer. The server
# picks a free display number itself (-displayfd): tests started at the same
# moment never race for one number and meet another test's server.
set -u

dir=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"' EXIT

for _ in $(seq 1 200); do
    [ -s "$dir/display" ] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
done

if ! [ -s "$dir/display" ]; then
    echo "no virtual display:" >&2
    cat "$dir/log" >&2
    exit 1
fi

export DISPLAY=":$(head -n 1 "$dir/display")"
unset XAUTHORITY
"$@"
