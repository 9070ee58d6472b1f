'use strict';
// The game logic alone, on a time source and timers the test drives: clock arithmetic,
// increments, flag fall, draw offers, and what each seat hears.

const test = require('node:test');
const assert = require('node:assert/strict');
const { OnlineMatch } = require('../src/online_match');
const { loadRulesAddon } = require('../src/rules_addon');

const { Referee } = loadRulesAddon();

// Time that moves only when told to; due timers fire in order as it passes them.
class ManualTime {
  constructor() {
    this.time = 1000;
    this.timers = new Map();
    this.nextId = 1;
  }

  now = () => this.time;

  setTimer = (callback, ms) => {
    const id = this.nextId++;
    this.timers.set(id, { at: this.time + ms, callback });
    return id;
  };

  clearTimer = (id) => this.timers.delete(id);

  advance(ms) {
    const end = this.time + ms;
    for (;;) {
      const due = [...this.timers].filter(([, t]) => t.at <= end).sort((a, b) => a[1].at - b[1].at);
      if (due.length === 0) {
        break;
      }
      const [id, timer] = due[0];
      this.timers.delete(id);
      this.time = timer.at;
      timer.callback();
    }
    this.time = end;
  }
}

// A started match with a 1-minute (1000 ms) clock and a 2 s increment unless told otherwise.
function startedMatch({ timeControl = { minutes: 1, increment: 2 }, minuteMs = 1000 } = {}) {
  const time = new ManualTime();
  const sent = [];
  const match = new OnlineMatch({ referee: new Referee(), timeControl, minuteMs,
                                  emit: (to, type, payload) => sent.push({ to, type, payload }),
                                  now: time.now, setTimer: time.setTimer,
                                  clearTimer: time.clearTimer });
  match.seat('white', 'w');
  assert.equal(match.started, false);
  assert.equal(sent.length, 0);
  match.seat('black', 'b');
  return { match, time, sent };
}

const ofType = (sent, type) => sent.filter((message) => message.type === type);

test('the clock: time taken off the mover, the increment added, the other side running', () => {
  const { match, time, sent } = startedMatch();
  assert.deepEqual(ofType(sent, 'start').map((m) => [m.to, m.payload.you]),
                   [['white', 'white'], ['black', 'black']]);
  assert.deepEqual(sent[0].payload.clock,
                   { white: 1000, black: 1000, increment: 2000, running: 'white' });
  time.advance(300);
  assert.deepEqual(match.clockView(), { white: 700, black: 1000, increment: 2000, running: 'white' });
  assert.equal(match.move('white', { move: 'e2e4' }), null);
  assert.deepEqual(ofType(sent, 'moved').at(-1).payload,
                   { move: 'e2e4', turn: 'black',
                     clock: { white: 2700, black: 1000, increment: 2000, running: 'black' } });
  time.advance(999);
  assert.equal(match.move('black', { move: 'e7e5' }), null);
  assert.deepEqual(match.clockView(), { white: 2700, black: 2001, increment: 2000, running: 'white' });
  assert.equal(match.isOver(), false);
});

test('a flag falls when the side to move runs out, and not a millisecond before', () => {
  const { match, time, sent } = startedMatch({ timeControl: { minutes: 1, increment: 0 } });
  match.move('white', { move: 'e2e4' });
  time.advance(999);
  assert.equal(match.isOver(), false);
  time.advance(1);
  assert.deepEqual(ofType(sent, 'over').map((m) => m.payload), [{ result: '1-0', reason: 'time' }]);
  assert.deepEqual(match.clockView(), { white: 1000, black: 0, increment: 0, running: null });
  assert.equal(match.move('black', { move: 'e7e5' }), 'game is over');
});

test('a move that arrives after the flag fell, before its timer ran, loses on time', () => {
  const { match, time, sent } = startedMatch({ timeControl: { minutes: 1, increment: 5 } });
  time.time += 1500;  // the time source moved on, no timer has run yet
  assert.equal(match.move('white', { move: 'e2e4' }), 'game is over');
  assert.deepEqual(ofType(sent, 'over').at(-1).payload, { result: '0-1', reason: 'time' });
  assert.equal(ofType(sent, 'moved').length, 0);
});

test('without a clock nothing runs out', () => {
  const { match, time } = startedMatch({ timeControl: null });
  assert.equal(match.clockView(), null);
  assert.equal(match.move('white', { move: 'e2e4' }), null);
  time.advance(10 ** 9);
  assert.equal(match.isOver(), false);
  assert.equal(time.timers.size, 0);
});

test('refusals come in their order and change nothing', () => {
  const time = new ManualTime();
  const waiting = new OnlineMatch({ referee: new Referee(), emit: () => {}, now: time.now,
                                    setTimer: time.setTimer, clearTimer: time.clearTimer });
  waiting.seat('black', 'b');
  assert.equal(waiting.move('black', { move: 'e2e4' }), 'game has not started');
  assert.equal(waiting.resign('black'), 'game has not started');

  const { match, sent } = startedMatch();
  const before = sent.length;
  const cases = [
    ['black', { move: 'e7e5' }, 'not your turn'],
    ['white', { move: 'e2e5' }, 'illegal move'],
    ['white', { move: 'e2' }, 'malformed move'],
    ['white', { move: 5 }, 'malformed move'],
    ['white', { move: 'e2e4', extra: 1 }, 'malformed move'],
    ['white', ['e2e4'], 'malformed move'],
    ['white', null, 'malformed move'],
    ['white', 'e2e4', 'malformed move'],
  ];
  for (const [colour, payload, reason] of cases) {
    assert.equal(match.move(colour, payload), reason, JSON.stringify(payload));
  }
  assert.equal(match.acceptDraw('white'), 'no draw offer to accept');
  assert.equal(sent.length, before);
  assert.deepEqual(match.referee.moves(), []);
});

test('a draw offer stands until the next accepted move, and only the opponent accepts it', () => {
  const { match, sent } = startedMatch({ timeControl: null });
  assert.equal(match.offerDraw('white'), null);
  assert.deepEqual(ofType(sent, 'draw_offered').at(-1), { to: 'both', type: 'draw_offered',
                                                          payload: { by: 'white' } });
  assert.equal(match.offerDraw('white'), 'draw already offered');
  assert.equal(match.offerDraw('black'), 'draw already offered');
  assert.equal(match.acceptDraw('white'), 'no draw offer to accept');
  assert.equal(match.move('white', { move: 'e2e4' }), null);
  assert.equal(match.startPayload('black').drawOffer, null, 'the move let the offer lapse');
  assert.equal(match.acceptDraw('black'), 'no draw offer to accept');

  assert.equal(match.offerDraw('black'), null);
  assert.equal(match.startPayload('white').drawOffer, 'black');
  assert.equal(match.acceptDraw('white'), null);
  assert.deepEqual(ofType(sent, 'over').map((m) => m.payload),
                   [{ result: '1/2-1/2', reason: 'agreement' }]);
  assert.equal(match.offerDraw('black'), 'game is over');
});

test('resignation and abandonment end the game once; later ones change nothing', () => {
  const { match, time, sent } = startedMatch();
  assert.equal(match.resign('white'), null);
  assert.equal(match.resign('black'), 'game is over');
  match.abandon('black');
  time.advance(10000);
  assert.deepEqual(ofType(sent, 'over').map((m) => m.payload), [{ result: '0-1', reason: 'resignation' }]);

  const second = startedMatch();
  second.match.abandon('black');
  assert.deepEqual(ofType(second.sent, 'over').map((m) => m.payload),
                   [{ result: '1-0', reason: 'abandonment' }]);
  assert.equal(second.time.timers.size, 0, 'the flag timer is gone with the game');
});

test('a seat that comes back hears the whole game, and the end if there was one', () => {
  const { match, time, sent } = startedMatch();
  match.setConnected('black', false);
  assert.deepEqual(sent.at(-1), { to: 'both', type: 'presence',
                                  payload: { white: true, black: false } });
  match.move('white', { move: 'd2d4' });
  time.advance(400);
  match.setConnected('black', true);
  sent.length = 0;
  match.resend('black');
  assert.deepEqual(sent, [{ to: 'black', type: 'start', payload: {
    white: 'w', black: 'b', you: 'black', moves: ['d2d4'], turn: 'black', drawOffer: null,
    clock: { white: 3000, black: 600, increment: 2000, running: 'black' } } }]);
  match.resign('black');
  sent.length = 0;
  match.resend('white');
  assert.deepEqual(sent.map((m) => [m.to, m.type]), [['white', 'start'], ['white', 'over']]);
  assert.equal(sent[0].payload.turn, null);
});
