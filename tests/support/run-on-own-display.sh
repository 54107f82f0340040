#!/bin/sh
# Runs a windowed test on a virtual X display of its own, so that tests
# running side by side never share windows, focus or the pointer.
#
# The display's number comes from this process's id, which no other live
# process has: tests started together never race for one number, as they do
# when xvfb-run looks for a free one (-a), and a test that lost that race
# could end in the GL driver.
exec xvfb-run -n "$((1000 + $$))" -s "-screen 0 1920x1080x24 -noreset" "$@"
