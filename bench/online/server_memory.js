'use strict';
// The room server's memory per idle room and per connection, with 1,000 rooms.
//   node bench/online/server_memory.js [rooms]
// Run after scripts/install-deps. The server runs in a child process; its resident set size
// (VmRSS in /proc) is read after each phase has settled:
//   phase 1: N rooms, each with its waiting creator  -> per room and its one connection
//   phase 2: a second player joins every room        -> per connection
// per idle room = phase 1 per room - per connection.

const fs = require('fs');
const path = require('path');
const { spawn } = require('child_process');

const serverDir = path.join(__dirname, '..', '..', 'server');
const { Client } = require(path.join(serverDir, 'node_modules', 'colyseus.js'));

const ROOMS = Number(process.argv[2] ?? 1000);
const PARALLEL = 50;

function rssKiB(pid) {
  const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+) kB/.exec(status)[1]);
}

function startServer() {
  return new Promise((resolve, reject) => {
    const child = spawn(process.execPath,
                        [path.join(serverDir, 'src', 'index.js'), '--port', '0',
                         '--max-connections', String(ROOMS * 3)],
                        { stdio: ['ignore', 'pipe', 'inherit'] });
    child.stdout.on('data', (chunk) => {
      const match = /listening on [^:\s]+:(\d+)/.exec(String(chunk));
      if (match) {
        resolve({ child, url: `ws://127.0.0.1:${match[1]}` });
      }
    });
    child.once('exit', (code) => reject(new Error(`server exited with ${code}`)));
  });
}

const quiet = (room) => {
  room.onMessage('players', () => {});
  return room;
};

async function inBatches(count, make) {
  const results = [];
  for (let i = 0; i < count; i += PARALLEL) {
    const batch = [];
    for (let j = i; j < Math.min(count, i + PARALLEL); j++) {
      batch.push(make(j).then(quiet));
    }
    results.push(...await Promise.all(batch));
  }
  return results;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 3000));

async function main() {
  const { child, url } = await startServer();
  const options = (name) => ({ name, private: false, c: true, version: '1', nick: 'm' });
  // Warm up the code paths once, so that phase 1 measures rooms, not the first use.
  const warm = await new Client(url).create('quorvane', options('warmup'));
  await warm.leave(true);
  await settle();
  const base = rssKiB(child.pid);

  const hosts = await inBatches(ROOMS, (i) => new Client(url).create('quorvane', options(`m${i}`)));
  await settle();
  const withRooms = rssKiB(child.pid);

  const guests = await inBatches(ROOMS, (i) => new Client(url).joinById(`m${i}`,
                                                                   { version: '1', nick: 'g' }));
  await settle();
  const withGuests = rssKiB(child.pid);

  const perRoomWithCreator = (withRooms - base) / ROOMS;
  const perConnection = (withGuests - withRooms) / ROOMS;
  console.log(`rooms: ${ROOMS}`);
  console.log(`server RSS: base ${base} KiB, with rooms ${withRooms} KiB, ` +
              `with a second player each ${withGuests} KiB`);
  console.log(`per connection: ${perConnection.toFixed(1)} KiB`);
  console.log(`per idle room (without its connection): ` +
              `${(perRoomWithCreator - perConnection).toFixed(1)} KiB`);

  for (const room of [...guests, ...hosts]) {
    room.connection.close();
  }
  child.kill('SIGTERM');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
