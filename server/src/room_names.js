'use strict';
// Room names are unique across every process that shares the presence (one Redis): a name is
// taken by an atomic increment and given back when its room is disposed, or when its creation
// fails.

const { Codes } = require('./validation');

const KEY_PREFIX = 'quorvane:room-name:';
// A name stays reserved at most this long should its process die without giving it back.
const RESERVATION_SECONDS = 6 * 60 * 60;

function keyOf(name) {
  return KEY_PREFIX + name;
}

// Resolves to null when the name is now ours, else to the problem to answer with.
async function reserveRoomName(presence, name) {
  const key = keyOf(name);
  const holders = await presence.incr(key);
  if (holders !== 1) {
    await presence.decr(key);
    return { code: Codes.ROOM_NAME_TAKEN, message: `room name "${name}" is taken` };
  }
  await presence.expire(key, RESERVATION_SECONDS);
  return null;
}

function releaseRoomName(presence, name) {
  return presence.del(keyOf(name));
}

module.exports = { reserveRoomName, releaseRoomName };
