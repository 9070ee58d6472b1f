'use strict';
// The room server: the "quorvane" room type, the built-in lobby, and a matchmaking front door
// that refuses oversized, malformed or invalid requests before any room is touched.
// Optional Redis presence and driver let several processes share rooms.

const http = require('http');
const net = require('net');
const { Server, LobbyRoom, matchMaker } = require('@colyseus/core');
const { WebSocketTransport } = require('@colyseus/ws-transport');
const { QuorvaneRoom } = require('./quorvane_room');
const { withOwnMessageHandlers } = require('./own_message_handlers');
const { Codes } = require('./validation');
const { reserveRoomName, releaseRoomName } = require('./room_names');
const { MAX_BODY_BYTES, parseRoute, parseOptions } = require('./matchmake_request');

const MAX_MESSAGE_BYTES = 4096;

function sendJson(res, headers, payload) {
  res.writeHead(200, { ...headers, 'Content-Type': 'application/json' });
  res.end(JSON.stringify(payload));
}

function sendError(res, headers, problem) {
  sendJson(res, headers, { code: problem.code, error: problem.message });
}

// Reads the body, stopping at `limit` bytes; resolves to null when it is larger.
function readBody(req, limit) {
  return new Promise((resolve, reject) => {
    const declared = Number(req.headers['content-length']);
    if (Number.isFinite(declared) && declared > limit) {
      resolve(null);
      return;
    }
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > limit) {
        resolve(null);
        req.removeAllListeners('data');
        req.resume();
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

class GuardedServer extends Server {
  constructor(options, maxConnections) {
    super(options);
    this.maxConnections = maxConnections;
  }

  connectionCount() {
    return this.transport.wss.clients.size;
  }

  async handleMatchMakeRequest(req, res) {
    const headers = { ...matchMaker.controller.DEFAULT_CORS_HEADERS,
                      ...matchMaker.controller.getCorsHeaders.call(undefined, req) };
    if (matchMaker.state === matchMaker.MatchMakerState.SHUTTING_DOWN) {
      res.writeHead(503, headers);
      res.end();
      return;
    }
    if (req.method === 'OPTIONS') {
      res.writeHead(204, headers);
      res.end();
      return;
    }
    if (req.method !== 'POST') {
      res.writeHead(405, headers);
      res.end();
      return;
    }
    try {
      await this.answerMatchMake(req, res, headers);
    } catch (e) {
      sendError(res, headers, { code: e.code ?? Codes.INVALID_PAYLOAD, message: String(e.message) });
    }
  }

  async answerMatchMake(req, res, headers) {
    const route = parseRoute(req.url);
    const body = await readBody(req, MAX_BODY_BYTES);
    if (body === null) {
      sendError(res, headers, { code: Codes.INVALID_PAYLOAD, message: 'request too large' });
      return;
    }
    if (route.error) {
      sendError(res, headers, route.error);
      return;
    }
    const parsed = parseOptions(body, route.check);
    if (parsed.error) {
      sendError(res, headers, parsed.error);
      return;
    }
    if (this.connectionCount() >= this.maxConnections) {
      sendError(res, headers, { code: Codes.SERVERS_FULL, message: 'servers full' });
      return;
    }
    const creating = route.method === 'create' ? parsed.options.name : undefined;
    if (creating !== undefined) {
      const taken = await reserveRoomName(matchMaker.presence, creating);
      if (taken) {
        sendError(res, headers, taken);
        return;
      }
    }
    try {
      const reservation = await matchMaker.controller.invokeMethod(
        route.method, route.target, parsed.options,
        { headers: req.headers, ip: req.socket.remoteAddress, req });
      sendJson(res, headers, reservation);
    } catch (e) {
      if (creating !== undefined && (await matchMaker.query({ roomId: creating })).length === 0) {
        await releaseRoomName(matchMaker.presence, creating);
      }
      sendError(res, headers, { code: e.code ?? Codes.INVALID_OPTIONS, message: String(e.message) });
    }
  }
}

function makeScaleOut(redisUrl) {
  if (!redisUrl) {
    return {};
  }
  const { RedisPresence } = require('@colyseus/redis-presence');
  const { RedisDriver } = require('@colyseus/redis-driver');
  return { presence: new RedisPresence(redisUrl), driver: new RedisDriver(redisUrl) };
}

// A port the system has free right now, for a process that must announce its address before
// it listens.
function freePort(host) {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, host, () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Starts listening; resolves to { port, shutdown }. With Redis, rooms may live in any of the
// processes, so each one tells clients its own address to reach its rooms directly.
// seatGraceSeconds: how long a dropped seat is kept; minuteMs: the length of a clock minute.
async function startServer({ port = 2567, host = '127.0.0.1', redisUrl = '',
                             maxConnections = 2000, seatGraceSeconds = 40,
                             minuteMs = 60000 } = {}) {
  const listenPort = port === 0 && redisUrl ? await freePort(host) : port;
  const httpServer = http.createServer();
  const transport = new WebSocketTransport({ server: httpServer, maxPayload: MAX_MESSAGE_BYTES });
  const publicAddress = redisUrl ? { publicAddress: `${host}:${listenPort}` } : {};
  const gameServer = new GuardedServer(
    { transport, greet: false, gracefullyShutdown: false, ...publicAddress,
      ...makeScaleOut(redisUrl) },
    maxConnections);
  gameServer.define('lobby', withOwnMessageHandlers(LobbyRoom));
  gameServer.define('quorvane',
                    withOwnMessageHandlers(QuorvaneRoom.withSettings({ seatGraceSeconds, minuteMs })))
    .filterBy(['c', 'version']).enableRealtimeListing();
  await gameServer.listen(listenPort, host);
  return {
    port: httpServer.address().port,
    shutdown: () => gameServer.gracefullyShutdown(false),
  };
}

module.exports = { startServer };
