#!/usr/bin/env bash
# Plays the engine under xboard, headless, in two short matches that run side
# by side: once in the xboard protocol against fairymax, once as a UCI engine
# (xboard drives it through polyglot) against phalanx. Then checks that every
# saved game ended on the board or by a draw rule (check_pgn.py).
#
# Usage: run_match.sh ENGINE [OUTDIR]
#   ENGINE  the engine binary (absolute path or relative to the current folder)
#   OUTDIR  where the PGN files and xboard's debug logs go (default: a temp folder)
#
# Exit status: 0 all games sound, 1 a fault, 77 skipped (a tool is missing;
# the reason is printed). Uses $DISPLAY when it names a live X server, else
# starts its own Xvfb on a free display and stops it (by its PID) at the end.
set -u

SKIP=77
GAMES=2
TC=0:10
INC=0.1
MATCH_DEADLINE=${OBRIN_GUI_DEADLINE:-240}  # seconds per match; both run at once

here=$(cd "$(dirname "$0")" && pwd)
export PATH="$PATH:/usr/games"

skip() {
    echo "SKIPPED: $*"
    exit $SKIP
}

[ $# -ge 1 ] || { echo "usage: $0 ENGINE [OUTDIR]" >&2; exit 2; }
engine=$1
case $engine in /*) ;; *) engine="$PWD/$engine" ;; esac
[ -x "$engine" ] || { echo "FAIL: engine $engine is not an executable file"; exit 1; }

missing=()
for tool in xboard polyglot fairymax phalanx python3 timeout; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done

# A display that answers: ":N" is live when its socket exists.
display_alive() {
    local d=${1#*:}
    d=${d%%.*}
    [ -n "$1" ] && [ "${1%%:*}" = "" ] && [ -S "/tmp/.X11-unix/X$d" ]
}
own_x=0
if ! display_alive "${DISPLAY:-}"; then
    command -v Xvfb >/dev/null 2>&1 || missing+=("Xvfb (package xvfb; or set DISPLAY)")
    own_x=1
fi
[ ${#missing[@]} -eq 0 ] ||
    skip "the GUI match test needs: ${missing[*]} (Debian packages xboard xvfb polyglot fairymax phalanx python3)"

out=${2:-$(mktemp -d /tmp/obrin-gui.XXXXXX)}
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/*.pgn "$out"/*.log

pids=()
xvfb_pid=
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
}
trap cleanup EXIT
trap 'exit 1' INT TERM

if [ $own_x = 1 ]; then
    # Xvfb picks a free display itself and writes its number to the pipe.
    fifo="$out/displayfd"
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$fifo" >"$out/xvfb.log" 2>&1 &
    xvfb_pid=$!
    num=
    read -r -t 20 num <"$fifo"
    rm -f "$fifo"
    if [ -z "$num" ]; then
        echo "FAIL: Xvfb did not start"
        cat "$out/xvfb.log"
        exit 1
    fi
    export DISPLAY=":$num"
    echo "Xvfb (pid $xvfb_pid) on display $DISPLAY"
else
    echo "using display $DISPLAY"
fi

# A home of its own, so no saved xboard settings change the match.
export HOME="$out/home"
mkdir -p "$HOME"

common=(-matchMode true -matchGames $GAMES -tc $TC -inc $INC
    -showButtonBar false -popupExitMessage false -popupMoveErrors false
    -saveSettingsOnExit false -ponderNextMove false -autoCallFlag true
    -soundProgram "" -debugMode true)

# One match: NAME OPPONENT [extra xboard arguments...]
run_one() {
    local name=$1 opponent=$2
    shift 2
    timeout -k 10 "$MATCH_DEADLINE" xboard -fcp "$engine" -fd "$out" -scp "$opponent" "$@" \
        "${common[@]}" -saveGameFile "$out/$name.pgn" -nameOfDebugFile "$out/$name.debug.log" \
        >"$out/$name.xboard.log" 2>&1
    echo $? >"$out/$name.status"
}

start=$(date +%s)
run_one xboard fairymax &
pids+=($!)
run_one uci phalanx -fUCI &
pids+=($!)
wait "${pids[@]}"
pids=()
echo "matches took $(($(date +%s) - start)) s"

fail=0
for name in xboard uci; do
    status=$(cat "$out/$name.status" 2>/dev/null || echo "?")
    echo "== $name match (xboard exit status $status)"
    grep -v '^$' "$out/$name.xboard.log" | tail -n 5
    if [ "$status" = 124 ] || [ "$status" = 137 ]; then
        echo "FAIL: the $name match did not finish within $MATCH_DEADLINE s"
        fail=1
    elif [ "$status" != 0 ]; then
        echo "FAIL: xboard ended with status $status"
        fail=1
    fi
    python3 "$here/check_pgn.py" "$out/$name.pgn" --games $GAMES --player "${OBRIN_GUI_PLAYER:-Obrin}" || fail=1
    # Protocol noise from the engine is no fault of a game, but worth seeing.
    if [ -f "$out/$name.debug.log" ]; then
        grep -E '<first : (Unknown command|Illegal move|Error)' "$out/$name.debug.log" |
            sed 's/^[0-9]* <first : //' | sort | uniq -c | head -n 10 | sed 's/^/  engine said: /'
    fi
done

if [ $fail != 0 ]; then
    echo "GUI match test FAILED; logs in $out"
    for name in xboard uci; do
        [ -f "$out/$name.debug.log" ] && { echo "== last lines of $name.debug.log"; tail -n 40 "$out/$name.debug.log"; }
    done
    exit 1
fi
echo "GUI match test passed: $((2 * GAMES)) games; logs in $out"
exit 0
