'use strict';
// Random and mutated messages from one seat during a game: the server stays up, refuses or
// ignores each, the game is exactly as before (the fuzzing seat's fresh start and the other
// seat's silence show it), and the game still finishes normally. Seeded and bounded.

const test = require('node:test');
const assert = require('node:assert/strict');
const { startServerProcess } = require('./server_process');
const { RecordingClient, nextMessage, pendingTypes, startGame, playMoves } = require('./game_client');
const { OUTCOME_GAMES } = require('./outcome_games');
const { loadRulesAddon } = require('../src/rules_addon');

const { Referee } = loadRulesAddon();
const SEED = 20261225;
const MESSAGES = 600;
const FRAMES = 150;

// mulberry32: small, fast and the same on every machine.
function randomSource(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const int = (n) => Math.floor(next() * n);
  const pick = (array) => array[int(array.length)];
  return { next, int, pick };
}

const TYPES = ['move', 'resign', 'offer_draw', 'accept_draw', 'props', 'start', 'moved', 'over',
               'refused', '', '*', '__proto__', 'constructor', 'Move', 'move ', 'ré', 0, 1, 255, -1];

function randomString(r, maxLength) {
  const alphabet = 'abcdefgh12345678 xX-\u0000\u00e9\u{1F600}';
  return Array.from({ length: r.int(maxLength + 1) }, () => r.pick([...alphabet])).join('');
}

// A value of any MessagePack kind, nested up to `depth`.
function randomValue(r, depth) {
  const kinds = ['nil', 'bool', 'int', 'bigint', 'float', 'string', 'binary', 'array', 'map', 'move'];
  switch (r.pick(depth > 0 ? kinds : kinds.slice(0, 7))) {
    case 'nil': return r.pick([null, undefined]);
    case 'bool': return r.next() < 0.5;
    case 'int': return r.pick([0, -1, 1, 127, 128, -33, 65535, 2 ** 31, -(2 ** 31), 2 ** 53 - 1,
                               r.int(1e9) - 5e8]);
    case 'bigint': return r.pick([2n ** 63n - 1n, -(2n ** 63n)]);
    case 'float': return r.pick([0.5, -1e308, Number.NaN, Infinity, -Infinity, r.next()]);
    case 'string': return randomString(r, r.next() < 0.05 ? 2000 : 12);
    case 'binary': return new Uint8Array(Array.from({ length: r.int(40) }, () => r.int(256)));
    case 'array': return Array.from({ length: r.int(5) }, () => randomValue(r, depth - 1));
    case 'map': return Object.fromEntries(Array.from({ length: r.int(5) }, () =>
      [r.pick(['move', 'by', '__proto__', 'constructor', randomString(r, 6)]), randomValue(r, depth - 1)]));
    default: return r.pick(['e2e4', 'e7e5', 'e2e5', 'a1a1', 'h8h8', 'e2e4e4', 'E2E4']);
  }
}

function deeplyNested(r) {
  let value = r.pick(['e2e4', 1, null]);
  for (let i = 0; i < 300; i++) {
    value = r.next() < 0.5 ? [value] : { move: value };
  }
  return value;
}

// A well-formed move payload with one part changed.
function mutatedMove(r, legal) {
  const move = r.pick(legal.length ? legal : ['e2e4']);
  return r.pick([
    { move: move.toUpperCase() }, { move: `${move} ` }, { move: move.slice(0, 3) },
    { move: move + move }, { move, extra: true }, { Move: move }, { move: [move] },
    { move: Buffer.from(move) }, [move], move, { move: move.split('').reverse().join('') },
  ]);
}

// Whether the server would accept it: those are not fuzz, they would change the game.
function accepted(type, payload, legal, fuzzerToMove) {
  const empty = payload === undefined || payload === null ||
                (typeof payload === 'object' && !Array.isArray(payload) &&
                 !(payload instanceof Uint8Array) && Object.keys(payload).length === 0);
  if (['resign', 'offer_draw', 'accept_draw'].includes(type)) {
    return empty;
  }
  return type === 'move' && fuzzerToMove && typeof payload === 'object' && payload !== null &&
         Object.keys(payload).length === 1 && legal.includes(payload.move);
}

function randomFrame(r) {
  const body = Array.from({ length: r.int(60) }, () => r.int(256));
  return Buffer.from(r.pick([
    body, [13, ...body], [13, 0xa4, ...Buffer.from('move'), ...body], [14, ...body],
    [13, 0xa4, ...Buffer.from('move'), 0xdd, 0xff, 0xff, 0xff, 0xff], [10, ...body], [],
  ]));
}

test('fuzzed messages from a seat change nothing and crash nothing', async (t) => {
  const server = await startServerProcess(['--seat-grace-seconds', '10']);
  t.after(() => server.stop());
  const r = randomSource(SEED);
  const { moves: elimination } = OUTCOME_GAMES.find((g) => g.reason === 'elimination');
  const game = await startGame(server.url, 'fuzz1', { clock: { minutes: 180, increment: 1 } });
  const referee = new Referee();
  const opening = elimination.slice(0, 6);
  const beforeFuzz = await playMoves(game, opening);
  opening.forEach((move) => referee.play(move));

  let fuzzer = game.white;  // White is to move: its moves reach the rules engine
  const token = () => fuzzer.reconnectionToken;
  let drops = 0;
  let refusals = 0;
  const countRefusals = () => {
    refusals += fuzzer.inbox.filter((m) => m.type === 'refused').length;
  };
  // A frame that does not decode closes the seat's socket: come back with the token.
  async function ensureConnected() {
    if (fuzzer.connection.transport.ws.readyState === 1) {
      return;
    }
    drops++;
    countRefusals();
    assert.deepEqual(await nextMessage(game.black, 'presence'), { white: false, black: true });
    fuzzer = await game.white.client.reconnect(token());
    await nextMessage(fuzzer, 'start');
    assert.deepEqual(await nextMessage(game.black, 'presence'), { white: true, black: true });
  }

  for (let i = 0; i < MESSAGES; i++) {
    await ensureConnected();
    const type = r.pick(TYPES);
    const payload = r.pick([() => randomValue(r, 3), () => mutatedMove(r, referee.legalMoves()),
                            () => deeplyNested(r), () => undefined])();
    if (accepted(type, payload, referee.legalMoves(), true)) {
      continue;
    }
    try {
      fuzzer.send(type, payload);
    } catch (e) {
      // The client cannot encode every value (a huge one exceeds the frame cap on the server).
      assert.ok(e instanceof Error);
    }
    if (i % 50 === 0) {
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
  }
  for (let i = 0; i < FRAMES; i++) {
    await ensureConnected();
    fuzzer.connection.transport.ws.send(randomFrame(r));
    await new Promise((resolve) => setTimeout(resolve, 2));
  }
  await ensureConnected();
  await new Promise((resolve) => setTimeout(resolve, 100));
  await ensureConnected();

  // The game as it stood: a fresh start for the fuzzing seat, nothing new for the other.
  countRefusals();
  assert.ok(refusals > MESSAGES / 2, `only ${refusals} refusals`);
  fuzzer.connection.close();
  assert.deepEqual(await nextMessage(game.black, 'presence'), { white: false, black: true });
  fuzzer = await game.white.client.reconnect(token());
  const start = await nextMessage(fuzzer, 'start');
  assert.deepEqual([start.moves, start.turn, start.drawOffer], [opening, 'white', null]);
  assert.equal(start.clock.black, beforeFuzz.clock.black, 'Black\'s clock stands still');
  assert.ok(start.clock.white <= beforeFuzz.clock.white);
  assert.deepEqual(await nextMessage(game.black, 'presence'), { white: true, black: true });
  assert.deepEqual(pendingTypes(game.black).filter((type) => type !== 'presence'), []);
  t.diagnostic(`${refusals} refusals, ${drops} drops`);

  // And it finishes as it would have.
  const rest = { white: fuzzer, black: game.black, ply: opening.length };
  await playMoves(rest, elimination.slice(opening.length));
  assert.deepEqual(await nextMessage(game.black, 'over'), { result: '1-0', reason: 'elimination' });
  await fuzzer.leave(true);
  await game.black.leave(true);
});
