#!/bin/sh
# Runs a command on an X display of its own, with no window manager: Xvfb with a screen of the
# given size on a free display number, stopped when the command ends. Usage: on_display.sh
# WIDTHxHEIGHT COMMAND [ARGUMENT...]
set -u
size=$1
shift
dir=$(mktemp -d)
Xvfb -displayfd 3 -nolisten tcp -screen 0 "${size}x24" 3>"$dir/display" 2>/dev/null &
xvfb=$!
for i in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
if ! [ -s "$dir/display" ]; then
    echo "on_display.sh: cannot start Xvfb" >&2
    kill $xvfb 2>/dev/null
    rm -rf "$dir"
    exit 1
fi
DISPLAY=:$(cat "$dir/display") WAYLAND_DISPLAY= KEVO_TEST_ON_DISPLAY=1 "$@"
status=$?
kill $xvfb
wait $xvfb 2>/dev/null
rm -rf "$dir"
exit $status
