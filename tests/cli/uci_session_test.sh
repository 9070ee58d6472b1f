#!/usr/bin/env bash
# A scripted session with `quorvane-cli uci`, driven the way a chess interface drives an engine:
# one command at a time, waiting for the answers it expects.
#   uci_session_test.sh PATH_TO_QUORVANE_CLI
set -euo pipefail
cli=$1

coproc ENGINE { "$cli" uci; }
seen=()

send() { printf '%s\n' "$1" >&"${ENGINE[1]}"; }

# Reads answers until one matches the pattern; fails after 20 s without one.
expect() {
  local line
  while IFS= read -r -t 20 line <&"${ENGINE[0]}"; do
    seen+=("$line")
    if [[ $line =~ $1 ]]; then
      last=$line
      return 0
    fi
  done
  printf 'no answer matching "%s"; the last answers were:\n' "$1" >&2
  printf '  %s\n' "${seen[@]: -10}" >&2
  exit 1
}

# Some answer since the last call of `mark` matched the pattern.
mark() { seen=(); }
saw() {
  local line
  for line in "${seen[@]}"; do
    [[ $line =~ $1 ]] && return 0
  done
  printf 'never saw "%s"\n' "$1" >&2
  exit 1
}

send uci
expect '^uciok$'
saw '^id name '
saw '^option name UCI_Variant type combo default pawnsonly var pawnsonly$'
saw '^option name Hash type spin '
saw '^option name Threads type spin '
saw '^option name Seed type spin '

send 'setoption name UCI_Variant value pawnsonly'
send 'setoption name Hash value 8'
send ucinewgame
send isready
expect '^readyok$'

# A search to a fixed depth reports every iteration, then the move.
mark
send 'position startpos moves e2e4 d7d5'
send 'go depth 6'
expect '^bestmove [a-h][1-8][a-h][1-8]$'
saw '^info depth 1 seldepth [0-9]+ score cp -?[0-9]+ nodes [0-9]+ nps [0-9]+ time [0-9]+ pv '
saw '^info depth 6 '

# Proven results come as mate scores, in chess FEN or in our own position text.
mark
send 'position fen 8/8/8/8/8/8/4P2p/8 w - - 0 1'
send 'go depth 3'
expect '^bestmove '
saw ' score mate -1 '
mark
send 'position fen 8/2p5/8/8/8/8/4P3/8 b -'
send 'go nodes 5000'
expect '^bestmove c7c5$'
saw ' score mate 5 '

# An infinite search answers isready at once and gives its move only after stop.
mark
send 'position startpos'
send 'go infinite'
send isready
expect '^readyok$'
send stop
expect '^bestmove [a-h][1-8][a-h][1-8]$'

# Bad commands are answered and change nothing.
send bogus
expect "^info string unknown command 'bogus'$"
send 'position startpos moves e2e5'
expect "^info string illegal move 'e2e5'"
send 'setoption name Hash value 0'
expect '^info string Hash must be a whole number'
send 'setoption name UCI_Variant value chess'
expect '^info string unknown variant'
send 'go depth banana'
expect '^info string depth needs a whole number'
send 'position fen 8/8/8/8/8/8/PPPPPPPP/8 b - - 0 1'
send 'go depth 2'
expect '^info string the game in this position is over$'
expect '^bestmove 0000$'

# Clock-based searches, and more than one thread.
send 'setoption name Threads value 2'
send 'position startpos moves g2g4'
send 'go wtime 2000 btime 2000 winc 20 binc 20'
expect '^bestmove [a-h][1-8][a-h][1-8]$'
send 'go movetime 50'
expect '^bestmove [a-h][1-8][a-h][1-8]$'

send quit
wait "$ENGINE_PID"
echo "uci session: all answers as expected"
