'use strict';
// Two server processes sharing one real Redis: matchmaking reaches a room whatever process is
// asked, and so does a reconnection.

const test = require('node:test');
const assert = require('node:assert/strict');
const http = require('http');
const net = require('net');
const { spawn } = require('child_process');
const { startServerProcess } = require('./server_process');
const { RecordingClient, nextMessage, playMoves, VERSION } = require('./game_client');

function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// redis-server on a free loopback port, without persistence; resolves once it accepts clients.
async function startRedis() {
  const port = await freePort();
  const child = spawn('redis-server', ['--port', String(port), '--bind', '127.0.0.1', '--save', '',
                                       '--appendonly', 'no'], { stdio: ['ignore', 'pipe', 'pipe'] });
  await new Promise((resolve, reject) => {
    let output = '';
    const timer = setTimeout(() => reject(new Error(`redis did not start:\n${output}`)), 10000);
    child.stdout.on('data', (chunk) => {
      output += chunk;
      if (output.includes('Ready to accept connections')) {
        clearTimeout(timer);
        resolve();
      }
    });
    child.once('error', reject);
    child.once('exit', (code) => reject(new Error(`redis exited with ${code}:\n${output}`)));
  });
  return {
    url: `redis://127.0.0.1:${port}`,
    stop: () => new Promise((resolve) => {
      child.once('exit', resolve);
      child.kill('SIGTERM');
    }),
  };
}

function post(server, path, body) {
  return new Promise((resolve, reject) => {
    const request = http.request(`${server.httpUrl}${path}`, {
      method: 'POST', headers: { 'Content-Type': 'application/json' } }, (res) => {
      const chunks = [];
      res.on('data', (chunk) => chunks.push(chunk));
      res.on('end', () => resolve(JSON.parse(Buffer.concat(chunks).toString())));
    });
    request.on('error', reject);
    request.end(JSON.stringify(body));
  });
}

test('two processes share matchmaking and reconnection through Redis', async (t) => {
  const redis = await startRedis();
  const servers = [];
  // The servers go first: without Redis they cannot shut down cleanly.
  t.after(async () => {
    await Promise.all(servers.map((server) => server.stop()));
    await redis.stop();
  });
  servers.push(await startServerProcess(['--redis', redis.url]));
  servers.push(await startServerProcess(['--redis', redis.url]));
  const [first, second] = servers;

  // The matchmaker puts a new room on the process with the fewest; the guest asks the other.
  const creator = await new RecordingClient(first.url).create('quorvane', {
    name: 'scale1', private: true, c: false, version: VERSION, nick: 'host' });
  const holderPort = Number(new URL(creator.connection.transport.ws.url).port);
  const [holder, other] = holderPort === first.port ? [first, second] : [second, first];
  assert.equal(holder.port, holderPort);
  const guest = await new RecordingClient(other.url).joinById('scale1', { version: VERSION, nick: 'guest' });
  await Promise.all([nextMessage(creator, 'start'), nextMessage(guest, 'start')]);
  assert.equal((await new RecordingClient(other.url).create('quorvane', {
    name: 'scale1', private: true, c: false, version: VERSION, nick: 'x' }).catch((e) => e)).code,
               4220, 'the name is taken on every process');
  const game = { white: creator, black: guest, ply: 0 };
  await playMoves(game, ['e2e4', 'd7d5']);

  // The guest drops and comes back by asking the process that does not hold the room.
  const token = guest.reconnectionToken;
  guest.connection.close();
  assert.deepEqual(await nextMessage(creator, 'presence'), { white: true, black: false });
  const [roomId, secret] = token.split(':');
  assert.equal(roomId, 'scale1');
  const reservation = await post(other, `/matchmake/reconnect/${roomId}`,
                                 { reconnectionToken: secret });
  assert.equal(reservation.room?.publicAddress, `127.0.0.1:${holder.port}`,
               JSON.stringify(reservation));
  // As the client's reconnect() does: the socket carries the token.
  const back = await new RecordingClient(other.url).consumeSeatReservation(
    { ...reservation, reconnectionToken: secret });
  const start = await nextMessage(back, 'start');
  assert.deepEqual([start.you, start.moves, start.turn], ['black', ['e2e4', 'd7d5'], 'white']);
  assert.deepEqual(await nextMessage(creator, 'presence'), { white: true, black: true });

  await playMoves({ white: creator, black: back, ply: 2 }, ['e4d5']);
  back.send('resign');
  assert.deepEqual(await nextMessage(creator, 'over'), { result: '1-0', reason: 'resignation' });
  await back.leave(true);
  await creator.leave(true);
});
