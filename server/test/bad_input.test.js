'use strict';
// Malformed, oversized and hostile requests: each gets an error answer (or a closed socket),
// nothing crashes, no half-made room stays behind, and the server goes on serving.

const test = require('node:test');
const assert = require('node:assert/strict');
const http = require('http');
const WebSocket = require('ws');
const { Client } = require('colyseus.js');
const { startServerProcess } = require('./server_process');

function post(server, path, body, headers = {}) {
  return new Promise((resolve, reject) => {
    const request = http.request(`${server.httpUrl}${path}`, {
      method: 'POST', headers: { 'Content-Type': 'application/json', ...headers } }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => {
        const text = Buffer.concat(chunks).toString();
        let json = null;
        try {
          json = JSON.parse(text);
        } catch {
          // not JSON: left null for the test to judge
        }
        resolve({ status: res.statusCode, json, text });
      });
    });
    request.on('error', reject);
    request.end(body);
  });
}

const validCreate = (name) => ({ name, private: false, c: true, version: '1', nick: 'n' });

async function stillServes(server, name) {
  const room = await new Client(server.url).create('quorvane', validCreate(name));
  assert.equal(room.roomId, name);
  await room.leave(true);
}

test('matchmaking refuses bad requests with error codes and keeps serving', async (t) => {
  const server = await startServerProcess();
  t.after(() => server.stop());

  const cases = [
    ['not JSON', '/matchmake/create/quorvane', '{"name":', 4217],
    ['an array', '/matchmake/create/quorvane', '[]', 4211],
    ['null', '/matchmake/create/quorvane', 'null', 4211],
    ['a string', '/matchmake/join/quorvane', '"x"', 4211],
    ['name of the wrong type', '/matchmake/create/quorvane',
     JSON.stringify({ ...validCreate('x'), name: 5 }), 4211],
    ['private as text', '/matchmake/create/quorvane',
     JSON.stringify({ ...validCreate('x'), private: 'yes' }), 4211],
    ['c as text', '/matchmake/join/quorvane', JSON.stringify({ c: 'true', version: '1', nick: 'n' }),
     4211],
    ['version of the wrong type', '/matchmake/join/quorvane', JSON.stringify({ version: 1, nick: 'n' }),
     4211],
    ['version too long', '/matchmake/join/quorvane',
     JSON.stringify({ version: '1'.repeat(17), nick: 'n' }), 4211],
    ['empty nick', '/matchmake/join/quorvane', JSON.stringify({ version: '1', nick: ' ' }), 4211],
    ['nick too long', '/matchmake/join/quorvane',
     JSON.stringify({ version: '1', nick: 'n'.repeat(33) }), 4211],
    ['nick with a control character', '/matchmake/join/quorvane',
     JSON.stringify({ version: '1', nick: 'a\u0000b' }), 4211],
    ['an unknown option', '/matchmake/create/quorvane',
     JSON.stringify({ ...validCreate('x'), maxClients: 100 }), 4211],
    ['a missing option', '/matchmake/create/quorvane',
     JSON.stringify({ name: 'x', c: true, version: '1', nick: 'n' }), 4211],
    ['a prototype key', '/matchmake/join/quorvane',
     '{"__proto__":{"c":true},"version":"1","nick":"n"}', 4211],
    ['an unknown room type', '/matchmake/create/other', '{}', 4210],
    ['an unknown method', '/matchmake/remoteRoomCall/quorvane', '{}', 4210],
    ['joinOrCreate on the game rooms', '/matchmake/joinOrCreate/quorvane',
     JSON.stringify(validCreate('x')), 4210],
    ['a create on the lobby', '/matchmake/create/lobby', '{}', 4210],
    ['a short path', '/matchmake/create', '{}', 4210],
    ['a long path', '/matchmake/joinById/a/b', '{}', 4210],
    ['broken percent-encoding', '/matchmake/joinById/%E0%A4%A', '{}', 4210],
    ['an encoded slash in a room id', '/matchmake/joinById/a%2Fb',
     JSON.stringify({ version: '1', nick: 'n' }), 4211],
    ['a room id too long', `/matchmake/joinById/${'x'.repeat(65)}`,
     JSON.stringify({ version: '1', nick: 'n' }), 4211],
    ['a bad reconnection token', '/matchmake/reconnect/room1',
     JSON.stringify({ reconnectionToken: '../../x' }), 4211],
  ];
  for (const [what, path, body, code] of cases) {
    const answer = await post(server, path, body);
    assert.equal(answer.status, 200, what);
    assert.equal(answer.json?.code, code, `${what}: ${answer.text}`);
    assert.equal(typeof answer.json.error, 'string', what);
  }

  const big = JSON.stringify({ ...validCreate('big'), nick: 'n'.repeat(10000) });
  assert.equal((await post(server, '/matchmake/create/quorvane', big)).json.code, 4217);
  // The same without a declared length: the body is cut off as it streams in.
  const chunked = await new Promise((resolve, reject) => {
    const request = http.request(`${server.httpUrl}/matchmake/create/quorvane`,
                                 { method: 'POST', headers: { 'Transfer-Encoding': 'chunked' } },
                                 (res) => {
                                   const chunks = [];
                                   res.on('data', (c) => chunks.push(c));
                                   res.on('end', () => resolve(JSON.parse(Buffer.concat(chunks))));
                                 });
    request.on('error', reject);
    for (let i = 0; i < 100; i++) {
      request.write('x'.repeat(1000));
    }
    request.end();
  });
  assert.equal(chunked.code, 4217);

  // None of the refused creations left a room behind.
  const probe = await post(server, '/matchmake/joinById/x', JSON.stringify({ version: '1', nick: 'n' }));
  assert.equal(probe.json.code, 4212);
  await stillServes(server, 'afterhttp');
});

test('room sockets survive garbage, oversized frames and forged sessions', async (t) => {
  const server = await startServerProcess();
  t.after(() => server.stop());

  // A socket without a seat is refused and closed.
  const forged = new WebSocket(`${server.url}/process/room?sessionId=forged`);
  const forgedClose = await new Promise((resolve) => forged.on('close', (code) => resolve(code)));
  assert.equal(forgedClose, 4002);

  const host = await new Client(server.url).create('quorvane', validCreate('garbage1'));
  const socket = host.connection.transport.ws;
  for (const bytes of [[], [13], [13, 0xa5, 0x70], [13, 0xa5, ...Buffer.from('props'), 0xc1],
                       [13, 0xa5, ...Buffer.from('props'), 0x93, 1, 2, 3], [99, 1, 2, 3],
                       [10, 10, 10], [14, 0xff]]) {
    socket.send(Buffer.from(bytes));
  }
  // Still in the room after the garbage: a second player joins and both are counted.
  const guest = await new Client(server.url).joinById('garbage1', { version: '1', nick: 'g' });
  assert.equal(guest.roomId, 'garbage1');

  // A frame above the cap closes that one connection (1009: message too big).
  const closed = new Promise((resolve) => guest.onLeave((code) => resolve(code)));
  guest.connection.transport.ws.send(Buffer.alloc(64 * 1024, 0x41));
  assert.equal(await closed, 1009);

  await host.leave(true);
  await stillServes(server, 'aftersockets');
});

test('message types named after members of Object.prototype are unknown types', async (t) => {
  const server = await startServerProcess();
  t.after(() => server.stop());
  const types = ['__proto__', 'constructor', 'toString', 'hasOwnProperty', '__no_message_handler'];
  const lobby = await new Client(server.url).joinOrCreate('lobby');
  const host = await new Client(server.url).create('quorvane', validCreate('protos1'));
  const refusals = [];
  const allRefused = new Promise((resolve) => host.onMessage('refused', (message) => {
    refusals.push(message.reason);
    if (refusals.length === types.length) {
      resolve();
    }
  }));
  for (const type of types) {
    lobby.send(type, {});
    host.send(type, {});
  }
  // The game room refused each type as unknown, and the server still answers.
  await allRefused;
  assert.deepEqual(refusals, types.map(() => 'unknown message'));
  await stillServes(server, 'afterprotos');
  await host.leave(true);
});
