#!/usr/bin/env bash
# Side-by-side speed comparison with other engines, in one run, alternating:
#   perft 6 from the start position: ours (console `perft 6`) against
#     Stockfish's `go perft 6`, whole processes timed;
#   5-second searches from the start position and Kiwipete, one thread each:
#     ours (UCI `go movetime 5000`) against HoiChess (`st 5`) and Glaurung 2.2
#     (`go movetime 5000`), nodes per second as each engine reports it;
#   our start-up time to "uciok" and resident memory with the default table.
# Prints the medians and the ratios. Installs nothing: a peer that is not
# installed is skipped with a message.
#
# Usage: bench/compare.sh [--runs N] [--engine PATH] [--no-perft] [--no-search]
set -u

runs=5
engine=
do_perft=1
do_search=1
while [ $# -gt 0 ]; do
    case $1 in
        --runs) runs=$2; shift 2 ;;
        --engine) engine=$2; shift 2 ;;
        --no-perft) do_perft=0; shift ;;
        --no-search) do_search=0; shift ;;
        -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
engine=${engine:-$root/build/release/obrin}
[ -x "$engine" ] || { echo "no engine at $engine (run make build first)" >&2; exit 1; }

export PATH="$PATH:/usr/games"
STOCKFISH=$(command -v stockfish || true)
HOICHESS=$(command -v hoichess || true)
GLAURUNG=$(command -v glaurung || true)
[ -n "$STOCKFISH" ] || echo "stockfish not found (Debian package stockfish): perft comparison skipped"
[ -n "$HOICHESS" ] || echo "hoichess not found (Debian package hoichess): skipped"
[ -n "$GLAURUNG" ] || echo "glaurung not found (Debian package glaurung): skipped"

START_FEN="rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
KIWIPETE="r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
PERFT6=119060324
SEARCH_MS=${COMPARE_SEARCH_MS:-5000}  # shorter only for trying the script out

# ---- one engine as a coprocess -------------------------------------------
eng_start() {
    coproc ENG { exec "$@" 2>/dev/null; }
    ENG_OUT=${ENG[0]}
    ENG_IN=${ENG[1]}
    ENG_CHILD=$ENG_PID
}
eng_send() { printf '%s\n' "$1" >&"$ENG_IN"; }
# eng_until REGEX SECONDS: reads lines until one matches (0) or the time is
# up or the output ends (1). The lines read are in SEEN, the match in MATCH.
eng_until() {
    local re=$1 end=$((SECONDS + $2)) line
    SEEN=()
    MATCH=
    while [ $SECONDS -le $end ]; do
        if IFS= read -r -t 1 line <&"$ENG_OUT"; then
            SEEN+=("$line")
            if [[ $line =~ $re ]]; then MATCH=$line; return 0; fi
        elif [ $? -le 128 ]; then
            return 1
        fi
    done
    return 1
}
eng_stop() {
    eng_send quit 2>/dev/null
    local i
    for i in $(seq 50); do
        kill -0 "$ENG_CHILD" 2>/dev/null || break
        sleep 0.1
    done
    kill "$ENG_CHILD" 2>/dev/null
    wait "$ENG_CHILD" 2>/dev/null
}

now() { echo "$EPOCHREALTIME"; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
median() {
    [ $# -gt 0 ] || { echo "-"; return; }
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.6g\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-" || b == 0) print "-"; else printf "%.2f", a / b }'; }

# ---- measurements ---------------------------------------------------------
ours_perft() {
    local t0 t1 out
    t0=$(now)
    out=$(printf 'perft 6\nquit\n' | "$engine" 2>/dev/null)
    t1=$(now)
    grep -q "nodes = $PERFT6" <<<"$out" || { echo "ours: perft 6 gave no count $PERFT6" >&2; return 1; }
    elapsed "$t0" "$t1"
}

stockfish_perft() {
    local t0 t1 out
    t0=$(now)
    out=$(printf 'go perft 6\nquit\n' | "$STOCKFISH" 2>/dev/null)
    t1=$(now)
    grep -q "Nodes searched: $PERFT6" <<<"$out" || { echo "stockfish: perft 6 miscounted" >&2; return 1; }
    elapsed "$t0" "$t1"
}

# UCI engine, `go movetime`; nps from its last line with nodes and a rate
# or a time. Arguments: program, FEN, extra setoption lines.
uci_nps() {
    local prog=$1 fen=$2
    shift 2
    eng_start "$prog"
    eng_send uci
    eng_until '^uciok' 30 || { eng_stop; return 1; }
    local opt
    for opt in "$@"; do eng_send "setoption name $opt"; done
    eng_send isready
    eng_until '^readyok' 30 || { eng_stop; return 1; }
    eng_send "position fen $fen"
    eng_send "go movetime $SEARCH_MS"
    eng_until '^bestmove' $((SEARCH_MS / 1000 + 30)) || { eng_stop; return 1; }
    eng_stop
    printf '%s\n' "${SEEN[@]}" | awk '
        /^info/ {
            n = ""; r = ""; t = ""
            for (i = 2; i < NF; i++) {
                if ($i == "nodes") n = $(i + 1)
                if ($i == "nps") r = $(i + 1)
                if ($i == "time") t = $(i + 1)
            }
            if (n != "" && r != "") nps = r
            else if (n != "" && t != "" && t > 0) nps = int(n * 1000 / t)
        }
        END { if (nps == "") exit 1; print nps }'
}

# HoiChess in its own console mode, one core, no book, `st 5`; it prints
# "Info: searchtime=S nps=R" after the search when verbose. Its output to a
# pipe is not flushed line by line, so it gets the search's time and then
# quit, and is read when it has ended.
hoichess_nps() {
    local fen=$1 secs=$((SEARCH_MS / 1000))
    local out
    out=$({
        printf 'book close\ncores 1\neasy\nnew\nsetboard %s\nst %s\ngo\n' "$fen" "$secs"
        sleep $((secs + 3))
        printf 'quit\n'
    } | timeout $((secs + 30)) "$HOICHESS" -v 2>/dev/null)
    grep -o 'searchtime=[0-9.]* nps=[0-9]*' <<<"$out" | tail -n 1 | sed 's/.*nps=//' | grep .
}

ours_startup() {
    local t0 t1 rss
    t0=$(now)
    eng_start "$engine"
    eng_send uci
    eng_until '^uciok' 30 || { eng_stop; return 1; }
    t1=$(now)
    eng_send isready
    eng_until '^readyok' 30
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$ENG_CHILD/status" 2>/dev/null)
    eng_stop
    echo "$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f", (b - a) * 1000 }') ${rss:-0}"
}

# ---- the runs -------------------------------------------------------------
declare -a P_OURS P_SF S_OURS_0 S_OURS_1 S_HOI_0 S_HOI_1 S_GL_0 S_GL_1 START_MS RSS_KB
fens=("$START_FEN" "$KIWIPETE")
names=("start position" "Kiwipete")

for run in $(seq "$runs"); do
    echo "run $run of $runs" >&2
    if [ $do_perft = 1 ]; then
        # Alternate which goes first, so that neither always meets a warm or
        # a cold machine.
        if [ $((run % 2)) = 1 ]; then
            v=$(ours_perft) && P_OURS+=("$v")
            [ -n "$STOCKFISH" ] && v=$(stockfish_perft) && P_SF+=("$v")
        else
            [ -n "$STOCKFISH" ] && v=$(stockfish_perft) && P_SF+=("$v")
            v=$(ours_perft) && P_OURS+=("$v")
        fi
    fi
    if [ $do_search = 1 ]; then
        for i in 0 1; do
            fen=${fens[$i]}
            v=$(uci_nps "$engine" "$fen") && eval "S_OURS_$i+=(\"$v\")"
            [ -n "$HOICHESS" ] && v=$(hoichess_nps "$fen") && eval "S_HOI_$i+=(\"$v\")"
            [ -n "$GLAURUNG" ] && v=$(uci_nps "$GLAURUNG" "$fen" "Threads value 1" "OwnBook value false") &&
                eval "S_GL_$i+=(\"$v\")"
        done
    fi
    read -r ms kb <<<"$(ours_startup)"
    START_MS+=("$ms")
    RSS_KB+=("$kb")
done

# ---- report ---------------------------------------------------------------
echo
echo "medians of $runs runs"
if [ $do_perft = 1 ]; then
    po=$(median "${P_OURS[@]}")
    ps=$(median "${P_SF[@]}")
    echo "perft 6 (whole process, s): ours $po   stockfish $ps   ratio ours/stockfish $(ratio "$po" "$ps")"
fi
if [ $do_search = 1 ]; then
    for i in 0 1; do
        eval "so=\$(median \"\${S_OURS_$i[@]}\"); sh=\$(median \"\${S_HOI_$i[@]}\"); sg=\$(median \"\${S_GL_$i[@]}\")"
        echo "nps, ${SEARCH_MS} ms search, ${names[$i]}: ours $so   hoichess $sh   glaurung $sg" \
             "  ratios ours/hoichess $(ratio "$so" "$sh")  ours/glaurung $(ratio "$so" "$sg")"
    done
fi
echo "start-up to uciok: $(median "${START_MS[@]}") ms"
rss=$(median "${RSS_KB[@]}")
echo "resident memory after isready, default 64 MB table: $(awk -v k="$rss" 'BEGIN { printf "%.1f", k / 1024 }') MiB" \
     "(the table alone: 1,048,576 buckets of 48 bytes, 64 with the allocator's header, and 8 MiB of pointers: 72 MiB)"
