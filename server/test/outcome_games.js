'use strict';
// One game to each board outcome, found with the rules addon by a seeded search of guided
// random games (captures sought or avoided); rules_addon.test.js checks each ends as named.

const OUTCOME_GAMES = [
  { reason: 'elimination', result: '1-0',
    moves: 'g2g4 h7h5 g4h5 g7g5 h5g6 e7e5 g6f7 a7a5 f2f3 e5e4 f3e4 d7d5 e4d5 c7c6 d5c6 a5a4 c6b7 a4a3 b2a3' },
  { reason: 'last_rank', result: '0-1',
    moves: 'b2b4 a7a5 b4a5 b7b5 a5b6 f7f5 b6c7 h7h5 g2g4 g7g5 g4f5 e7e6 f5e6 h5h4 e6d7 g5g4 d2d4 g4g3 h2g3 h4h3 f2f3 h3h2 c2c3 h2h1' },
  { reason: 'no_moves', result: '1-0',
    moves: 'b2b4 a7a5 b4a5 b7b6 a5b6 g7g6 b6c7 e7e6 g2g4 h7h5 g4h5 f7f5 h5g6 d7d5 e2e4 f5f4 e4d5 f4f3 d5e6' },
  { reason: 'neither_can_move', result: '1/2-1/2',
    moves: 'h2h4 e7e5 a2a4 d7d6 d2d4 h7h5 g2g4 e5e4 a4a5 f7f6 g4g5 d6d5 f2f4 f6f5 c2c4 a7a6 b2b4 b7b5 e2e3 g7g6 c4c5 c7c6' },
].map((game) => ({ ...game, moves: game.moves.split(' ') }));

module.exports = { OUTCOME_GAMES };
