'use strict';
// What one refereed move costs in the rules addon: play + legalMoves per move, over seeded
// random games from the start (undo between games is not used: each game is a new Referee).
// Run by hand after scripts/install-deps: node bench/server/referee_bench.js [games]

const path = require('path');
const { loadRulesAddon } = require(path.join(__dirname, '..', '..', 'server', 'src', 'rules_addon'));

const { Referee } = loadRulesAddon();
const games = Number(process.argv[2] ?? 20000);

let seed = 12345;
function random() {
  seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
  return seed / 4294967296;
}

function playGames(count) {
  let moves = 0;
  for (let g = 0; g < count; g++) {
    const referee = new Referee();
    for (;;) {
      const legal = referee.legalMoves();
      moves++;
      if (referee.play(legal[Math.floor(random() * legal.length)]).over) {
        break;
      }
    }
  }
  return moves;
}

playGames(Math.ceil(games / 10));  // warm-up
const start = process.hrtime.bigint();
const moves = playGames(games);
const seconds = Number(process.hrtime.bigint() - start) / 1e9;
console.log(`${games} games, ${moves} moves in ${seconds.toFixed(3)} s: ` +
            `${(seconds * 1e9 / moves).toFixed(0)} ns per move (play + legalMoves), ` +
            `${(seconds * 1e6 / games).toFixed(1)} us per game including new Referee()`);
