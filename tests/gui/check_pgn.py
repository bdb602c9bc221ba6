#!/usr/bin/env python3
"""Checks the games xboard saved after a match.

Every game must have ended on the board (mate, resignation) or by a normal
draw rule (stalemate, repetition, the fifty-move rule, material). A time
forfeit, an illegal or refused move, a crash or disconnection, a false claim,
an unfinished game or a missing game fails the check.

Usage: check_pgn.py GAMES.pgn --games N [--player NAME]
Exit status 0 when every game is sound, 1 otherwise.
"""

import argparse
import re
import sys

# Termination comments xboard writes for games that ended as chess ends, with
# the result each one must carry. Matched case-insensitively.
NORMAL_ENDINGS = [
    (r"\bwhite mates\b", "1-0"),
    (r"\bblack mates\b", "0-1"),
    (r"\bblack resigns\b", "1-0"),
    (r"\bwhite resigns\b", "0-1"),
    (r"\bcheckmate\b", None),  # "Xboard adjudication: Checkmate": either side
    (r"\bstalemate\b", "1/2-1/2"),
    (r"repetition", "1/2-1/2"),
    (r"50-move rule|fifty-move rule|50 move rule", "1/2-1/2"),
    (r"insufficient mating material", "1/2-1/2"),
    (r"\btrivial draw\b", "1/2-1/2"),
]

# Endings that point at a fault, each with the name the report gives it.
# Checked before the normal endings: "False draw claim: 3-fold repetition"
# must not pass as a repetition.
FAULTS = [
    (r"false .*claim", "false claim"),
    (r"wins on time|on time|flag", "time forfeit"),
    (r"illegal|invalid move|forfeit", "illegal or refused move"),
    (r"disconnect|exited|exits|error|crash|terminated|killed", "engine crash or disconnection"),
]

RESULTS = ("1-0", "0-1", "1/2-1/2", "*")


def split_games(text):
    """Returns a list of (tags, movetext) pairs."""
    games = []
    tags, body, in_body = {}, [], False
    for line in text.splitlines():
        m = re.match(r'^\s*\[(\w+)\s+"(.*)"\]\s*$', line)
        if m:
            if in_body:
                games.append((tags, "\n".join(body)))
                tags, body, in_body = {}, [], False
            tags[m.group(1)] = m.group(2)
        elif line.strip():
            in_body = True
            body.append(line)
        elif tags and not in_body:
            continue
    if tags or body:
        games.append((tags, "\n".join(body)))
    return games


def termination(movetext):
    """The game-end token and the comment just before it ("" when none)."""
    text = movetext.strip()
    result = None
    for r in RESULTS:
        if text.endswith(r):
            result = r
            text = text[: -len(r)].rstrip()
            break
    comment = ""
    if text.endswith("}"):
        start = text.rfind("{")
        if start >= 0:
            comment = " ".join(text[start + 1 : -1].split())
    return result, comment


def judge(tags, movetext):
    """Empty string when the game ended soundly, else the reason."""
    tag_result = tags.get("Result", "")
    token, comment = termination(movetext)
    if token is None:
        return "no result at the end of the moves"
    if token != tag_result:
        return f"Result tag {tag_result!r} differs from the moves' end {token!r}"
    if token == "*":
        return f"game not finished (hang or abort) {{{comment}}}"
    if not comment:
        return "no termination comment"
    low = comment.lower()
    for pattern, what in FAULTS:
        if re.search(pattern, low):
            return f"{what}: {{{comment}}}"
    for pattern, expected in NORMAL_ENDINGS:
        if re.search(pattern, low):
            if expected is not None and expected != token:
                return f"{{{comment}}} does not fit the result {token}"
            if expected is None and token == "1/2-1/2":
                return f"{{{comment}}} with a drawn result"
            return ""
    return f"unrecognised ending: {{{comment}}}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("pgn")
    ap.add_argument("--games", type=int, required=True, help="number of games the match had")
    ap.add_argument("--player", default="", help="name (or part of it) of the tested engine")
    args = ap.parse_args()

    try:
        with open(args.pgn, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError as e:
        print(f"FAIL: cannot read {args.pgn}: {e}")
        return 1

    games = split_games(text)
    failures = 0
    for i, (tags, movetext) in enumerate(games, 1):
        white, black = tags.get("White", "?"), tags.get("Black", "?")
        _, comment = termination(movetext)
        plies = len(re.findall(r"\b(?:[KQRBN]?[a-h]?[1-8]?x?[a-h][1-8](?:=[QRBN])?|O-O(?:-O)?)[+#]?",
                               re.sub(r"\{[^}]*\}", " ", movetext)))
        reason = judge(tags, movetext)
        if not reason and args.player and args.player not in white and args.player not in black:
            reason = f"{args.player!r} played neither side"
        status = "ok  " if not reason else "FAIL"
        print(f"{status} game {i}: {white} - {black} {tags.get('Result', '?')} "
              f"{{{comment}}} after {plies} plies" + (f": {reason}" if reason else ""))
        failures += bool(reason)

    if len(games) != args.games:
        # xboard does not save a game that ended before its first move (an
        # engine that crashed or moved illegally at once), nor any game of a
        # match it never finished.
        print(f"FAIL: {len(games)} games saved, {args.games} expected")
        failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
