'use strict';
// Parsing and checking of one matchmaking request: POST /matchmake/<method>/<room type or id>
// with a JSON object as its body. Pure functions; the server decides what to do with the result.

const { Codes, checkRoomName, checkCreateOptions, checkJoinOptions, checkJoinByIdOptions,
        checkLobbyOptions, checkReconnectOptions } = require('./validation');

const MAX_BODY_BYTES = 4096;

// What each room type accepts, by matchmaking method.
const ROUTES = {
  quorvane: { create: checkCreateOptions, join: checkJoinOptions },
  lobby: { joinOrCreate: checkLobbyOptions },
};

function fail(code, message) {
  return { error: { code, message } };
}

function decodeSegments(url) {
  let pathname;
  try {
    pathname = new URL(url, 'http://server').pathname;
  } catch {
    return null;
  }
  try {
    return pathname.split('/').filter((s) => s.length > 0).map(decodeURIComponent);
  } catch {
    return null;
  }
}

// { method, target, check } for a known route, or { error }.
function parseRoute(url) {
  const segments = decodeSegments(url);
  if (!segments || segments.length !== 3 || segments[0] !== 'matchmake') {
    return fail(Codes.NO_HANDLER, 'expected /matchmake/<method>/<room>');
  }
  const [, method, target] = segments;
  // These name a room (by its id) rather than a room type.
  const byId = { joinById: checkJoinByIdOptions, reconnect: checkReconnectOptions };
  if (Object.hasOwn(byId, method)) {
    const problem = checkRoomName(target);
    return problem ? { error: problem } : { method, target, check: byId[method] };
  }
  const check = Object.hasOwn(ROUTES, target) && Object.hasOwn(ROUTES[target], method)
                  ? ROUTES[target][method] : undefined;
  if (!check) {
    return fail(Codes.NO_HANDLER, 'no such room type or method');
  }
  return { method, target, check };
}

// { options } for a body that is a JSON object the route accepts, or { error }.
function parseOptions(body, check) {
  let options;
  try {
    options = JSON.parse(body.toString('utf8'));
  } catch {
    return fail(Codes.INVALID_PAYLOAD, 'body is not JSON');
  }
  const problem = check(options);
  return problem ? { error: problem } : { options };
}

module.exports = { MAX_BODY_BYTES, parseRoute, parseOptions };
