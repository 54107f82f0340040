#!/bin/sh
# Runs a windowed test on a virtual X display of its own, so that tests
# running side by side never share windows, focus or the pointer.
exec xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" "$@"
