#!/bin/sh
# Runs a command on a virtual display of its own, for a test that moves the
# pointer or needs the keyboard focus: no other test can touch that display.
#   own-display.sh COMMAND [ARGUMENT...]
# Xvfb chooses a free display number itself and writes it to a descriptor, so
# any number of these can start side by side. The display is stopped by its
# process id when the command ends, fails or is interrupted; the command's
# exit code is the script's. Interrupted, it stops the command too (by its id).
set -u
SCREEN=${OWN_DISPLAY_SCREEN:-1280x1024x24}
number=$(mktemp)
xvfb=""
command=""
stop() {
    if [ -n "$command" ]; then
        kill "$command" 2>/dev/null
        wait "$command" 2>/dev/null
        command=""
    fi
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
        xvfb=""
    fi
    rm -f "$number"
}
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM

Xvfb -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp 3>"$number" 2>/dev/null &
xvfb=$!
# The number comes within a second or two; give a busy machine a minute.
tries=0
while [ ! -s "$number" ]; do
    if ! kill -0 "$xvfb" 2>/dev/null || [ $tries -ge 600 ]; then
        echo "own-display.sh: Xvfb did not start" >&2
        stop
        exit 1
    fi
    sleep 0.1
    tries=$((tries + 1))
done
DISPLAY=:$(head -n 1 "$number" | tr -d ' \n')
export DISPLAY
unset WAYLAND_DISPLAY
"$@" &
command=$!
wait "$command"
rc=$?
command=""
stop
exit $rc
