'use strict';
// The server's contract, spoken by the official JavaScript client: an independent check of
// what the C++ client relies on.

const test = require('node:test');
const assert = require('node:assert/strict');
const { startServerProcess } = require('./server_process');
const { RecordingClient, nextMessage, VERSION } = require('./game_client');

async function rejection(promise) {
  try {
    await promise;
  } catch (e) {
    return e;
  }
  assert.fail('expected the request to fail');
}

test('the quorvane room type', async (t) => {
  const server = await startServerProcess();
  t.after(() => server.stop());
  const client = () => new RecordingClient(server.url);
  const create = (name, extra = {}) => client().create('quorvane', {
    name, private: false, c: true, version: VERSION, nick: 'host', ...extra });

  await t.test('a created room has the given name and counts its players', async () => {
    const host = await create('contract1');
    assert.equal(host.roomId, 'contract1');
    assert.deepEqual(await nextMessage(host, 'players'), { count: 1, max: 2 });
    const guest = await client().joinById('contract1', { version: VERSION, nick: 'guest' });
    assert.deepEqual(await nextMessage(guest, 'players'), { count: 2, max: 2 });
    assert.deepEqual(await nextMessage(host, 'players'), { count: 2, max: 2 });

    const third = await rejection(client().joinById('contract1', { version: VERSION, nick: 'x' }));
    assert.equal(third.code, 4212);

    const afterLeave = nextMessage(host, 'players');
    await guest.leave(true);
    assert.deepEqual(await afterLeave, { count: 1, max: 2 });
    await host.leave(true);
  });

  await t.test('a random join matches "c" and the version, and never a private room', async () => {
    const open = await create('contract2', { c: true });
    const hidden = await create('contract3', { c: false, private: true });

    const noMatch = await rejection(client().join('quorvane', { c: false, version: VERSION,
                                                                 nick: 'w' }));
    assert.equal(noMatch.code, 4211);
    const otherVersion = await rejection(client().join('quorvane', { version: '2', nick: 'v' }));
    assert.equal(otherVersion.code, 4211);
    const byVersion = await rejection(client().joinById('contract2', { version: '2', nick: 'v' }));
    assert.equal(byVersion.code, 4221);

    const matched = await client().join('quorvane', { c: true, version: VERSION, nick: 'm' });
    assert.equal(matched.roomId, 'contract2');
    const byName = await client().joinById('contract3', { version: VERSION, nick: 'n' });
    assert.equal(byName.roomId, 'contract3');
    for (const room of [open, hidden, matched, byName]) {
      await room.leave(true);
    }
  });

  await t.test('names are checked and unique; an empty room frees its name at once', async () => {
    for (const name of ['two words', 'a/b', '', 'x'.repeat(65), 'ünï']) {
      const refused = await rejection(create(name));
      assert.equal(refused.code, 4211, name);
    }
    const first = await create('contract4');
    assert.equal((await rejection(create('contract4'))).code, 4220);
    await first.leave(true);
    const again = await create('contract4');
    await again.leave(true);
    assert.equal((await rejection(client().joinById('nobody', { version: VERSION, nick: 'x' })))
      .code, 4212);
  });

  await t.test('a player who drops keeps the seat and may come back', async () => {
    const host = await create('contract5');
    const guestClient = client();
    const guest = await guestClient.joinById('contract5', { version: VERSION, nick: 'g' });
    await nextMessage(guest, 'players');
    assert.equal((await nextMessage(host, 'players')).count, 1);
    assert.equal((await nextMessage(host, 'players')).count, 2);
    const token = guest.reconnectionToken;
    guest.connection.close();  // no consent: the seat is kept
    assert.equal((await nextMessage(host, 'players')).count, 1);

    const blocked = await rejection(client().joinById('contract5', { version: VERSION,
                                                                      nick: 'z' }));
    assert.equal(blocked.code, 4212);
    const back = await guestClient.reconnect(token);
    assert.equal(back.roomId, 'contract5');
    await back.leave(true);
    await host.leave(true);
  });
});

test('the lobby gives a client its connected state and lists public rooms', async (t) => {
  const server = await startServerProcess();
  t.after(() => server.stop());
  const lobby = await new RecordingClient(server.url).joinOrCreate('lobby');
  const listed = await nextMessage(lobby, 'rooms');
  assert.deepEqual(listed, []);
  const added = nextMessage(lobby, '+');
  const host = await new RecordingClient(server.url).create('quorvane', {
    name: 'listed1', private: false, c: false, version: VERSION, nick: 'h' });
  const [roomId, listing] = await added;
  assert.equal(roomId, 'listed1');
  assert.equal(listing.metadata.c, false);
  await host.leave(true);
  await lobby.leave(true);
});

test('a full server refuses new connections with its own code', async (t) => {
  const server = await startServerProcess(['--max-connections', '1']);
  t.after(() => server.stop());
  const first = await new RecordingClient(server.url).joinOrCreate('lobby');
  const refused = await rejection(new RecordingClient(server.url).joinOrCreate('lobby'));
  assert.equal(refused.code, 4202);
  await first.leave(true);
});
