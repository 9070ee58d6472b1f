'use strict';
// Helpers for the game tests: clients that record every message from the moment their room
// exists, and two seats of one game joined on a server.

const { Client } = require('colyseus.js');

const VERSION = '1';

// The server may send a message in the same read as the join confirmation, before a handler
// set after the join could catch it: the inbox is filled from the start.
class RecordingClient extends Client {
  createRoom(roomName, rootSchema) {
    const room = super.createRoom(roomName, rootSchema);
    room.inbox = [];
    room.waiters = new Set();
    room.onMessage('*', (type, message) => {
      room.inbox.push({ type, message });
      room.waiters.forEach((wake) => wake());
    });
    return room;
  }
}

// The oldest message of `type` not taken yet; fails after `timeoutMs`.
function nextMessage(room, type, timeoutMs = 5000) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      room.waiters.delete(take);
      reject(new Error(`no "${type}" message within ${timeoutMs} ms; inbox: ` +
                       JSON.stringify(room.inbox)));
    }, timeoutMs);
    const take = () => {
      const index = room.inbox.findIndex((entry) => entry.type === type);
      if (index === -1) {
        return;
      }
      room.waiters.delete(take);
      clearTimeout(timer);
      resolve(room.inbox.splice(index, 1)[0].message);
    };
    room.waiters.add(take);
    take();
  });
}

// The types of the messages not taken yet, after a round trip has let pending ones arrive.
function pendingTypes(room) {
  return room.inbox.map((entry) => entry.type).filter((type) => type !== 'players');
}

// Creator and guest of a new room; `white` and `black` are their rooms by colour, each with the
// `start` it received.
async function startGame(url, name, { c = false, clock, creatorClient, guestClient } = {}) {
  const hostClient = creatorClient ?? new RecordingClient(url);
  const joinClient = guestClient ?? new RecordingClient(url);
  const options = { name, private: true, c, version: VERSION, nick: 'creator' };
  if (clock !== undefined) {
    options.clock = clock;
  }
  const creator = await hostClient.create('quorvane', options);
  const guest = await joinClient.joinById(name, { version: VERSION, nick: 'guest' });
  const [creatorStart, guestStart] = await Promise.all([nextMessage(creator, 'start'),
                                                        nextMessage(guest, 'start')]);
  creator.client = hostClient;
  guest.client = joinClient;
  const white = c ? guest : creator;
  const black = c ? creator : guest;
  return { white, black, creator, guest, starts: { creator: creatorStart, guest: guestStart },
           ply: 0 };
}

// Plays the moves in turn from the game's ply on and waits until both seats have seen each;
// resolves to the last "moved".
async function playMoves(game, moves) {
  let last = null;
  for (const move of moves) {
    const mover = game.ply++ % 2 === 0 ? game.white : game.black;
    mover.send('move', { move });
    for (const room of [game.white, game.black]) {
      const moved = await nextMessage(room, 'moved');
      if (moved.move !== move) {
        throw new Error(`expected ${move}, the server moved ${JSON.stringify(moved)}`);
      }
      last = moved;
    }
  }
  return last;
}

module.exports = { RecordingClient, nextMessage, pendingTypes, startGame, playMoves, VERSION };
