'use strict';
// Whole games between two official clients on a real server: every result, the refusals, the
// clock, and seats that drop and come back (a short seat grace and clock minute keep it quick).

const test = require('node:test');
const assert = require('node:assert/strict');
const { startServerProcess } = require('./server_process');
const { RecordingClient, nextMessage, pendingTypes, startGame, playMoves, VERSION } =
  require('./game_client');
const { OUTCOME_GAMES } = require('./outcome_games');

const MINUTE_MS = 200;
const GRACE_SECONDS = 1;

async function bothHear(game, type) {
  return Promise.all([nextMessage(game.white, type), nextMessage(game.black, type)]);
}

test('games between two clients', async (t) => {
  const server = await startServerProcess(['--minute-ms', String(MINUTE_MS),
                                           '--seat-grace-seconds', String(GRACE_SECONDS)]);
  t.after(() => server.stop());
  let rooms = 0;
  const newGame = (options) => startGame(server.url, `game${++rooms}`, options);

  await t.test('the creator\'s colour follows "c"; both hear the same start', async () => {
    for (const c of [false, true]) {
      const game = await newGame({ c });
      assert.equal(game.starts.creator.you, c ? 'black' : 'white');
      assert.equal(game.starts.guest.you, c ? 'white' : 'black');
      const { you, ...shared } = game.starts.creator;
      assert.deepEqual(shared, { white: c ? 'guest' : 'creator', black: c ? 'creator' : 'guest',
                                 moves: [], turn: 'white', clock: null, drawOffer: null });
      assert.deepEqual({ ...game.starts.guest, you }, game.starts.creator);
      await game.creator.leave(true);
      await game.guest.leave(true);
    }
  });

  await t.test('each board outcome ends the game for both', async () => {
    for (const [i, { moves, result, reason }] of OUTCOME_GAMES.entries()) {
      const game = await newGame({ c: i % 2 === 1 });
      await playMoves(game, moves.slice(0, -1));
      (moves.length % 2 === 1 ? game.white : game.black).send('move', { move: moves.at(-1) });
      for (const moved of await bothHear(game, 'moved')) {
        assert.deepEqual(moved, { move: moves.at(-1), turn: null, clock: null });
      }
      for (const over of await bothHear(game, 'over')) {
        assert.deepEqual(over, { result, reason });
      }
      game.white.send('move', { move: 'a2a3' });
      assert.deepEqual(await nextMessage(game.white, 'refused'), { reason: 'game is over' });
      await game.creator.leave(true);
      await game.guest.leave(true);
    }
  });

  await t.test('resignation and an agreed draw', async () => {
    const resigned = await newGame({ c: true });
    await playMoves(resigned, ['e2e4']);
    resigned.black.send('resign', {});
    for (const over of await bothHear(resigned, 'over')) {
      assert.deepEqual(over, { result: '1-0', reason: 'resignation' });
    }

    const drawn = await newGame();
    drawn.white.send('offer_draw');
    for (const offer of await bothHear(drawn, 'draw_offered')) {
      assert.deepEqual(offer, { by: 'white' });
    }
    drawn.black.send('accept_draw', {});
    for (const over of await bothHear(drawn, 'over')) {
      assert.deepEqual(over, { result: '1/2-1/2', reason: 'agreement' });
    }
    for (const game of [resigned, drawn]) {
      await game.creator.leave(true);
      await game.guest.leave(true);
    }
  });

  await t.test('refusals reach the sender alone and change nothing', async () => {
    const alone = await new RecordingClient(server.url).create('quorvane', {
      name: 'waiting1', private: true, c: false, version: VERSION, nick: 'w' });
    alone.send('move', { move: 'e2e4' });
    assert.deepEqual(await nextMessage(alone, 'refused'), { reason: 'game has not started' });
    await alone.leave(true);

    const game = await newGame({ clock: { minutes: 180, increment: 0 } });
    await playMoves(game, ['e2e4']);
    const cases = [
      [game.white, 'move', { move: 'd2d4' }, 'not your turn'],
      [game.black, 'move', { move: 'e7e4' }, 'illegal move'],
      [game.black, 'move', { move: 'e7-e5' }, 'malformed move'],
      [game.black, 'move', { mv: 'e7e5' }, 'malformed move'],
      [game.black, 'move', 'e7e5', 'malformed move'],
      [game.black, 'move', undefined, 'malformed move'],
      [game.white, 'accept_draw', {}, 'no draw offer to accept'],
      [game.white, 'resign', { now: true }, 'unknown message'],
      [game.white, 'castle', {}, 'unknown message'],
      [game.black, 7, { move: 'e7e5' }, 'unknown message'],
    ];
    for (const [room, type, payload, reason] of cases) {
      room.send(type, payload);
      assert.deepEqual(await nextMessage(room, 'refused'), { reason }, `${type} ${payload}`);
    }
    game.white.send('offer_draw', {});
    await bothHear(game, 'draw_offered');
    game.white.send('offer_draw', {});
    assert.deepEqual(await nextMessage(game.white, 'refused'), { reason: 'draw already offered' });
    // The next accepted move is the first thing either seat hears after the offer.
    await playMoves(game, ['e7e5']);
    assert.deepEqual(pendingTypes(game.white), []);
    assert.deepEqual(pendingTypes(game.black), []);
    game.black.send('accept_draw', {});
    assert.deepEqual(await nextMessage(game.black, 'refused'), { reason: 'no draw offer to accept' });
    await game.creator.leave(true);
    await game.guest.leave(true);
  });

  await t.test('a seat that reconnects gets the game as it stands', async () => {
    const game = await newGame({ c: true, clock: { minutes: 180, increment: 3 } });
    await playMoves(game, ['d2d4', 'd7d5', 'c2c4']);
    const token = game.black.reconnectionToken;
    game.black.connection.close();
    assert.deepEqual(await nextMessage(game.white, 'presence'), { white: true, black: false });
    assert.deepEqual(pendingTypes(game.white), []);

    const back = await game.black.client.reconnect(token);
    const start = await nextMessage(back, 'start');
    assert.deepEqual(await nextMessage(game.white, 'presence'), { white: true, black: true });
    assert.deepEqual({ ...start, clock: undefined },
                     { white: 'guest', black: 'creator', you: 'black', moves: ['d2d4', 'd7d5', 'c2c4'],
                       turn: 'black', clock: undefined, drawOffer: null });
    const full = 180 * MINUTE_MS;
    assert.equal(start.clock.running, 'black');
    assert.equal(start.clock.increment, 3000);
    assert.ok(start.clock.white <= full + 6000 && start.clock.white > full + 5000, start.clock.white);
    assert.ok(start.clock.black <= full + 3000 && start.clock.black > full, start.clock.black);

    // The game goes on from there.
    await playMoves({ white: game.white, black: back, ply: 3 }, ['e7e6']);
    back.send('move', { move: 'a7a6' });
    assert.deepEqual(await nextMessage(back, 'refused'), { reason: 'not your turn' });
    await back.leave(true);
    assert.deepEqual(await nextMessage(game.white, 'over'), { result: '1-0', reason: 'abandonment' });
    await game.white.leave(true);
  });

  await t.test('a flag falls on the server\'s clock', async () => {
    const game = await newGame({ clock: { minutes: 1, increment: 0 } });
    await playMoves(game, ['e2e4']);
    for (const over of await bothHear(game, 'over')) {
      assert.deepEqual(over, { result: '1-0', reason: 'time' });
    }
    game.black.send('move', { move: 'e7e5' });
    assert.deepEqual(await nextMessage(game.black, 'refused'), { reason: 'game is over' });
    await game.creator.leave(true);
    await game.guest.leave(true);
  });

  await t.test('a seat not back in time loses by abandonment; the end is resent on return', async () => {
    const game = await newGame({ c: true });
    await playMoves(game, ['e2e4']);
    game.white.connection.close();
    assert.deepEqual(await nextMessage(game.black, 'over', 5000),
                     { result: '0-1', reason: 'abandonment' });
    await game.creator.leave(true);

    // Coming back to a finished game within the grace: its start, then its end.
    const finished = await newGame();
    finished.white.send('resign');
    await bothHear(finished, 'over');
    const token = finished.black.reconnectionToken;
    finished.black.connection.close();
    assert.deepEqual(await nextMessage(finished.white, 'presence'), { white: true, black: false });
    const back = await finished.black.client.reconnect(token);
    assert.deepEqual((await nextMessage(back, 'start')).moves, []);
    assert.deepEqual(await nextMessage(back, 'over'), { result: '0-1', reason: 'resignation' });
    await back.leave(true);
    await finished.white.leave(true);
  });
});
