#!/usr/bin/env python3
"""Tests of check_pgn.py: a real xboard PGN passes, every faulty ending fails."""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_pgn  # noqa: E402

TAGS = {"White": "Obrin v.071", "Black": "Fairy-Max 5.0b"}

# (termination comment, result, expected verdict: "" for sound, else a word of the reason)
CASES = [
    ("White mates", "1-0", ""),
    ("Black mates", "0-1", ""),
    ("Xboard adjudication: Checkmate", "0-1", ""),
    ("Black resigns", "1-0", ""),
    ("Stalemate", "1/2-1/2", ""),
    ("Xboard adjudication: Stalemate", "1/2-1/2", ""),
    ("Draw by repetition", "1/2-1/2", ""),
    ("Xboard adjudication: repetition draw", "1/2-1/2", ""),
    ("Draw claim: 3-fold repetition", "1/2-1/2", ""),
    ("Xboard adjudication: 50-move rule", "1/2-1/2", ""),
    ("Draw claim: insufficient mating material", "1/2-1/2", ""),
    ("Black wins on time", "0-1", "time forfeit"),
    ("White wins on time", "1-0", "time forfeit"),
    ("Xboard: Forfeit due to invalid move: e7e3 (e7e3 via `0, `0) res=24", "1-0", "illegal"),
    ('Illegal move "e2e5" from first machine', "0-1", "illegal"),
    ("Black disconnects", "1-0", "crash"),
    ("Error: first chess program (obrin) exited unexpectedly", "0-1", "crash"),
    ("False draw claim: '3-fold repetition'", "1-0", "false claim"),
    ("White mates", "0-1", "does not fit"),
    ("Xboard adjudication: Checkmate", "1/2-1/2", "drawn result"),
    ("Stalemate", "1-0", "does not fit"),
    ("Game aborted", "*", "not finished"),
    ("Opponent went for coffee", "1-0", "unrecognised"),
]


class Endings(unittest.TestCase):
    def test_table(self):
        for comment, result, expected in CASES:
            with self.subTest(comment=comment, result=result):
                tags = dict(TAGS, Result=result)
                verdict = check_pgn.judge(tags, f"1. e4 e5 2. Qh5 {{{comment}}} {result}")
                if expected:
                    self.assertIn(expected, verdict)
                else:
                    self.assertEqual(verdict, "")

    def test_missing_comment_and_tag_mismatch(self):
        self.assertIn("no termination comment", check_pgn.judge({"Result": "1-0"}, "1. e4 e5 1-0"))
        self.assertIn("differs", check_pgn.judge({"Result": "0-1"}, "1. e4 {White mates} 1-0"))
        self.assertIn("no result", check_pgn.judge({"Result": "1-0"}, "1. e4 e5"))


class WholeFile(unittest.TestCase):
    PGN = os.path.join(HERE, "fixtures", "two_games.pgn")

    def run_checker(self, *args):
        return subprocess.run([sys.executable, os.path.join(HERE, "check_pgn.py"), self.PGN, *args],
                              capture_output=True, text=True, timeout=60)

    def test_real_match_passes(self):
        r = self.run_checker("--games", "2", "--player", "Fairy-Max")
        self.assertEqual(r.returncode, 0, r.stdout)
        self.assertEqual(r.stdout.count("ok   game"), 2, r.stdout)

    def test_game_count_and_player_are_checked(self):
        self.assertEqual(self.run_checker("--games", "3").returncode, 1)
        r = self.run_checker("--games", "2", "--player", "Obrin")
        self.assertEqual(r.returncode, 1)
        self.assertIn("played neither side", r.stdout)

    def test_missing_file_fails(self):
        r = subprocess.run([sys.executable, os.path.join(HERE, "check_pgn.py"), "/nonexistent.pgn",
                            "--games", "2"], capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 1)


if __name__ == "__main__":
    unittest.main()
