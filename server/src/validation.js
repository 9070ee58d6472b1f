'use strict';
// Checks of everything a client sends. Each check returns null when the input is acceptable,
// otherwise a { code, message } that the matchmaker sends back; nothing here throws.

const { ErrorCode } = require('@colyseus/core');

const ROOM_NAME = /^[A-Za-z0-9_-]{1,64}$/;
const VERSION = /^[A-Za-z0-9.]{1,16}$/;
const MAX_NICK_LENGTH = 32;
// C0 and C1 controls, and the line and paragraph separators.
const CONTROL_CHARS = /[\u0000-\u001f\u007f-\u009f\u2028\u2029]/;

// Codes of our own, beside the matchmaker's (42xx).
const Codes = Object.freeze({
  INVALID_OPTIONS: ErrorCode.MATCHMAKE_INVALID_CRITERIA, // 4211
  ROOM_NOT_FOUND: ErrorCode.MATCHMAKE_INVALID_ROOM_ID, // 4212
  NO_HANDLER: ErrorCode.MATCHMAKE_NO_HANDLER, // 4210
  INVALID_PAYLOAD: 4217,
  SERVERS_FULL: 4202,
  ROOM_NAME_TAKEN: 4220,
  VERSION_MISMATCH: 4221,
});

function fail(code, message) {
  return { code, message };
}

function isPlainObject(value) {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function unknownKey(options, allowed) {
  return Object.keys(options).find((key) => !allowed.includes(key));
}

function checkRoomName(name) {
  if (typeof name !== 'string' || !ROOM_NAME.test(name)) {
    return fail(Codes.INVALID_OPTIONS, 'invalid room name: use 1 to 64 of A-Z a-z 0-9 _ -');
  }
  return null;
}

function checkVersion(version) {
  if (typeof version !== 'string' || !VERSION.test(version)) {
    return fail(Codes.INVALID_OPTIONS, 'invalid version');
  }
  return null;
}

function checkNick(nick) {
  if (typeof nick !== 'string' || nick.trim().length === 0 || [...nick].length > MAX_NICK_LENGTH ||
      CONTROL_CHARS.test(nick)) {
    return fail(Codes.INVALID_OPTIONS, `invalid nick: 1 to ${MAX_NICK_LENGTH} printable characters`);
  }
  return null;
}

function checkBoolean(value, key) {
  if (typeof value !== 'boolean') {
    return fail(Codes.INVALID_OPTIONS, `invalid option "${key}": expected a boolean`);
  }
  return null;
}

function checkShape(options, allowed, required) {
  if (!isPlainObject(options)) {
    return fail(Codes.INVALID_OPTIONS, 'options must be an object');
  }
  const extra = unknownKey(options, allowed);
  if (extra !== undefined) {
    return fail(Codes.INVALID_OPTIONS, `unknown option "${extra.slice(0, 32)}"`);
  }
  const missing = required.find((key) => !(key in options));
  if (missing !== undefined) {
    return fail(Codes.INVALID_OPTIONS, `missing option "${missing}"`);
  }
  return null;
}

function isWholeNumberIn(value, min, max) {
  return Number.isInteger(value) && value >= min && value <= max;
}

// A time control: null (none), or whole minutes 1..180 each and whole seconds 0..60 of increment.
function checkClock(clock) {
  if (clock === null) {
    return null;
  }
  const problem = checkShape(clock, ['minutes', 'increment'], ['minutes', 'increment']);
  if (problem) {
    return fail(Codes.INVALID_OPTIONS, `invalid option "clock": ${problem.message}`);
  }
  if (!isWholeNumberIn(clock.minutes, 1, 180) || !isWholeNumberIn(clock.increment, 0, 60)) {
    return fail(Codes.INVALID_OPTIONS,
                'invalid option "clock": minutes 1 to 180 and increment 0 to 60, whole numbers');
  }
  return null;
}

function checkCreateOptions(options) {
  return checkShape(options, ['name', 'private', 'c', 'version', 'nick', 'clock'],
                    ['name', 'private', 'c', 'version', 'nick']) ||
         checkRoomName(options.name) || checkBoolean(options.private, 'private') ||
         checkBoolean(options.c, 'c') || checkVersion(options.version) || checkNick(options.nick) ||
         ('clock' in options ? checkClock(options.clock) : null);
}

function checkJoinOptions(options) {
  return checkShape(options, ['c', 'version', 'nick'], ['version', 'nick']) ||
         ('c' in options ? checkBoolean(options.c, 'c') : null) || checkVersion(options.version) ||
         checkNick(options.nick);
}

function checkJoinByIdOptions(options) {
  return checkShape(options, ['version', 'nick'], ['version', 'nick']) ||
         checkVersion(options.version) || checkNick(options.nick);
}

function checkReconnectOptions(options) {
  const problem = checkShape(options, ['reconnectionToken'], ['reconnectionToken']);
  if (problem) {
    return problem;
  }
  if (typeof options.reconnectionToken !== 'string' ||
      !/^[A-Za-z0-9_-]{1,64}$/.test(options.reconnectionToken)) {
    return fail(Codes.INVALID_OPTIONS, 'invalid reconnection token');
  }
  return null;
}

function checkLobbyOptions(options) {
  return checkShape(options, [], []);
}

// A player's own properties: at most 8 booleans under short keys.
function checkPlayerProperties(properties) {
  if (!isPlainObject(properties)) {
    return fail(Codes.INVALID_OPTIONS, 'properties must be an object');
  }
  const entries = Object.entries(properties);
  if (entries.length > 8) {
    return fail(Codes.INVALID_OPTIONS, 'too many properties');
  }
  const bad = entries.find(([key, value]) => !/^[A-Za-z0-9_]{1,16}$/.test(key) ||
                                             typeof value !== 'boolean');
  return bad ? fail(Codes.INVALID_OPTIONS, 'invalid property') : null;
}

// The payload of a command without arguments: absent, null or an empty map.
function isEmptyPayload(payload) {
  return payload === undefined || payload === null ||
         (isPlainObject(payload) && Object.keys(payload).length === 0);
}

module.exports = {
  Codes,
  isEmptyPayload,
  checkRoomName,
  checkCreateOptions,
  checkJoinOptions,
  checkJoinByIdOptions,
  checkLobbyOptions,
  checkReconnectOptions,
  checkPlayerProperties,
};
