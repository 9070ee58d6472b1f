#!/usr/bin/env python3
"""Builds the match tool's opening book (balanced_openings.txt) without any engine of ours.

Procedure, all of it done by Fairy-Stockfish (Debian's fairy-stockfish with pawnsonly.ini):
  1. Every distinct position after 4 plies from the start is enumerated with the engine's own
     move generator ("go perft 1"); a position reached by several move orders keeps the first
     in generation order. A fixed random sample of half the --candidates is drawn from them
     (Python's random with --seed); the other half are distinct positions reached by random
     6-ply walks over the engine's legal moves. Positions where the game is over are dropped.
  2. Every candidate is scored by the engine at a fixed --depth, one thread, a fresh hash per
     position, from White's point of view.
  3. Openings scored within --margin centipawns of equality are kept; the first --size of them,
     in the sampled order, make the book.

The book lists one opening per line as moves in long algebraic notation, with the engine's score
as a comment. Re-running with the same arguments and engine gives the same file.

  bench/match/make_book.py [--depth 11] [--margin 30] [--candidates 1600] [--size 300]
                           [--seed 1] [--jobs 4] [--out bench/match/balanced_openings.txt]
"""

import argparse
import os
import random
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ENGINE = "/usr/games/fairy-stockfish"


class Engine:
    def __init__(self):
        self.process = subprocess.Popen([ENGINE], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")
        self.send("setoption name VariantPath value " + os.path.join(HERE, "pawnsonly.ini"))
        self.send("setoption name UCI_Variant value pawnsonly")
        self.send("setoption name Threads value 1")
        self.send("setoption name Hash value 16")
        self.ready()

    def send(self, line):
        self.process.stdin.write(line + "\n")

    def wait(self, prefix):
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("fairy-stockfish ended its output")
            line = line.strip()
            lines.append(line)
            if line.startswith(prefix):
                return lines

    def ready(self):
        self.send("isready")
        self.wait("readyok")

    def position(self, moves):
        self.send("position startpos" + (" moves " + " ".join(moves) if moves else ""))

    def legal_moves(self, moves):
        self.position(moves)
        self.send("go perft 1")
        lines = self.wait("Nodes searched")
        return [line.split(":")[0] for line in lines if ":" in line and "Nodes" not in line]

    def fen(self, moves):
        self.position(moves)
        self.send("d")
        for line in self.wait("Checkers"):
            if line.startswith("Fen:"):
                return " ".join(line.split()[1:5])  # placement, side, castling, en passant
        raise RuntimeError("no Fen line")

    def score_for_white(self, moves, depth):
        self.send("ucinewgame")
        self.ready()
        self.position(moves)
        self.send("go depth %d" % depth)
        score = None
        for line in self.wait("bestmove"):
            words = line.split()
            if "score" in words:
                kind, value = words[words.index("score") + 1:words.index("score") + 3]
                score = int(value) if kind == "cp" else (100000 if int(value) > 0 else -100000)
        if score is None:
            return None  # no search: the game is over
        return score if len(moves) % 2 == 0 else -score

    def quit(self):
        self.send("quit")
        self.process.wait()


def enumerate_openings(engine, plies):
    """Every distinct position after exactly `plies` moves, each with its first move order."""
    frontier = [[]]
    for _ in range(plies):
        seen = {}
        for line in frontier:
            for move in engine.legal_moves(line):
                following = line + [move]
                seen.setdefault(engine.fen(following), following)
        frontier = [line for line in seen.values() if engine.legal_moves(line)]
    return frontier


def random_openings(engine, plies, count, chooser):
    """`count` distinct positions reached by random walks of `plies` legal moves."""
    seen = {}
    while len(seen) < count:
        line = []
        while len(line) < plies:
            moves = engine.legal_moves(line)
            if not moves:
                break
            line.append(chooser.choice(moves))
        if len(line) == plies and engine.legal_moves(line):
            seen.setdefault(engine.fen(line), line)
    return list(seen.values())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--depth", type=int, default=11)
    parser.add_argument("--margin", type=int, default=30)
    parser.add_argument("--candidates", type=int, default=1600)
    parser.add_argument("--size", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--out", default=os.path.join(HERE, "balanced_openings.txt"))
    args = parser.parse_args()

    chooser = random.Random(args.seed)
    engine = Engine()
    four = enumerate_openings(engine, 4)
    print("distinct positions after 4 plies: %d" % len(four), file=sys.stderr)
    candidates = chooser.sample(four, args.candidates // 2)
    candidates += random_openings(engine, 6, args.candidates - len(candidates), chooser)
    engine.quit()
    chooser.shuffle(candidates)

    engines = [Engine() for _ in range(args.jobs)]
    free = list(engines)

    def score(line):
        worker = free.pop()
        try:
            return worker.score_for_white(line, args.depth)
        finally:
            free.append(worker)

    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        scores = list(pool.map(score, candidates))
    for worker in engines:
        worker.quit()

    kept = [(line, s) for line, s in zip(candidates, scores)
            if s is not None and abs(s) <= args.margin]
    print("within %d cp: %d of %d" % (args.margin, len(kept), len(candidates)), file=sys.stderr)
    if len(kept) < args.size:
        sys.exit("only %d balanced openings; raise --candidates" % len(kept))
    with open(args.out, "w") as out:
        out.write("# Balanced openings for bench/match: made by make_book.py --depth %d --margin %d "
                  "--candidates %d --size %d --seed %d\n"
                  % (args.depth, args.margin, args.candidates, args.size, args.seed))
        out.write("# (fairy-stockfish scores at that depth, centipawns for White, after '#')\n")
        for line, s in kept[:args.size]:
            out.write("%s # %+d\n" % (" ".join(line), s))


if __name__ == "__main__":
    main()
