'use strict';
// The rules addon against the C++ engine: perft from the start through the addon's own calls
// must give the engine's counts, and each outcome and refusal comes out as the protocol names it.

const test = require('node:test');
const assert = require('node:assert/strict');
const { loadRulesAddon } = require('../src/rules_addon');
const { OUTCOME_GAMES } = require('./outcome_games');

const { Referee } = loadRulesAddon();

// Leaves `depth` plies below the referee's position; a finished game has no moves, so a game
// over before the last ply counts 0, as the engine's perft counts it.
function perft(referee, depth) {
  const moves = referee.legalMoves();
  if (depth === 1) {
    return moves.length;
  }
  let nodes = 0;
  for (const move of moves) {
    assert.equal(referee.play(move).ok, true, move);
    nodes += perft(referee, depth - 1);
    referee.undo();
  }
  return nodes;
}

test('perft through play and legalMoves gives the engine\'s counts', () => {
  // `quorvane-cli perft 4` and `perft 5` from the start.
  const referee = new Referee();
  assert.equal(perft(referee, 4), 57744);
  assert.equal(perft(referee, 5), 815968);
  assert.deepEqual(referee.moves(), []);
  assert.equal(referee.turn(), 'white');
});

test('en passant is the capturing pawn\'s own move, on the next move only', () => {
  const referee = new Referee();
  for (const move of ['e2e4', 'a7a6', 'e4e5', 'd7d5']) {
    assert.deepEqual(referee.play(move), { ok: true, over: false });
  }
  assert.ok(referee.legalMoves().includes('e5d6'));
  assert.deepEqual(referee.play('e5d6'), { ok: true, over: false });
  // The d5 pawn is gone: nothing of Black's moves from d5, and d7 is empty too.
  assert.ok(!referee.legalMoves().some((move) => move.startsWith('d5')));
  assert.deepEqual(referee.moves(), ['e2e4', 'a7a6', 'e4e5', 'd7d5', 'e5d6']);

  const late = new Referee();
  for (const move of ['e2e4', 'a7a6', 'e4e5', 'd7d5', 'a2a3', 'a6a5']) {
    late.play(move);
  }
  assert.deepEqual(late.play('e5d6'), { ok: false, reason: 'illegal move' });
});

test('each outcome ends the game with its result and reason', () => {
  for (const { reason, result, moves } of OUTCOME_GAMES) {
    const referee = new Referee();
    moves.slice(0, -1).forEach((move) => assert.deepEqual(referee.play(move),
                                                          { ok: true, over: false }, move));
    assert.deepEqual(referee.play(moves.at(-1)), { ok: true, over: true, result, reason });
    assert.equal(referee.turn(), null);
    assert.deepEqual(referee.legalMoves(), []);
    assert.deepEqual(referee.play('a2a3'), { ok: false, reason: 'game is over' }, reason);
    assert.deepEqual(referee.moves(), moves);
  }
});

test('refused moves change nothing', () => {
  const referee = new Referee();
  referee.play('e2e4');
  const cases = [['e2e4', 'illegal move'], ['e7e4', 'illegal move'], ['e4e5', 'illegal move'],
                 ['a7a5x', 'malformed move'], ['E7E5', 'malformed move'], ['', 'malformed move'],
                 ['i7i5', 'malformed move'], ['e7', 'malformed move'], ['e9e5', 'malformed move']];
  for (const [move, reason] of cases) {
    assert.deepEqual(referee.play(move), { ok: false, reason }, move);
  }
  assert.deepEqual(referee.moves(), ['e2e4']);
  assert.equal(referee.turn(), 'black');
  for (const bad of [undefined, 5, null, {}, ['e7e5']]) {
    assert.throws(() => referee.play(bad), TypeError);
  }
  assert.equal(referee.undo(), true);
  assert.equal(referee.undo(), false);
});
