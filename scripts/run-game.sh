#!/bin/bash
# Starts the game from a build folder. When the build's server address
# (data/server.txt) is this machine and nothing answers on the web port of
# 127.0.0.1 (8080, or FELTMARK_WEB_PORT), the local servers program (all its
# services) and the relay program are started in the background first, so a
# fresh start shows every page and on-line play works on this machine; they
# are stopped by their process ids when the game ends. With another host's
# address the game goes to that host's servers.
#   run-game.sh BUILD
set -u
BUILD=$1
WEB_PORT=${FELTMARK_WEB_PORT:-8080}
pids=()

stop_servers() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap stop_servers EXIT
trap "exit 143" TERM INT

# Starts a program in the background and waits (10 s at most) for its "ready" line.
start_server() {
    local name=$1
    shift
    local out="$BUILD/$name.out"
    "$@" >"$out" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        grep -q '^ready' "$out" 2>/dev/null && return 0
        kill -0 "${pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    echo "run-game: $name did not start (see $out)" >&2
    return 1
}

SERVER=$(head -n 1 "$BUILD/data/server.txt" 2>/dev/null | tr -d '[:space:]')
case "${SERVER:-127.0.0.1}" in
    127.*|localhost|::1) LOCAL=1 ;;
    *) LOCAL=0; echo "run-game: the game's servers are at $SERVER" ;;
esac
if [ "$LOCAL" = 1 ] && ! (exec 3<>"/dev/tcp/127.0.0.1/$WEB_PORT") 2>/dev/null; then
    start_server servers "$BUILD/servers" --address 127.0.0.1 --web-port "$WEB_PORT"
    start_server relay "$BUILD/relay" --address 127.0.0.1 --check 127.0.0.1:2046
fi
cd "$BUILD" && ./feltmark
