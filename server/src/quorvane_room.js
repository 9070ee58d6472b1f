'use strict';
// The two-player room. Its id is the name its creator chose; "c" (the creator plays Black) and
// the game version are matchmaking keys. No state is synchronised: the room tells its members
// how many they are, with the message "players", and wires its seats to the refereed game
// (online_match.js) as server/PROTOCOL.md describes.

const { Room, ServerError } = require('@colyseus/core');
const { Codes, checkCreateOptions, checkJoinOptions, checkPlayerProperties, isEmptyPayload } =
  require('./validation');
const { releaseRoomName } = require('./room_names');
const { OnlineMatch, Refusals, opponentOf } = require('./online_match');
const { loadRulesAddon } = require('./rules_addon');

const { Referee } = loadRulesAddon();

const MAX_PLAYERS = 2;
const DEFAULT_SETTINGS = Object.freeze({ seatGraceSeconds: 40, minuteMs: 60000 });

function throwIfInvalid(problem) {
  if (problem) {
    throw new ServerError(problem.code, problem.message);
  }
}

class QuorvaneRoom extends Room {
  maxClients = MAX_PLAYERS;
  autoDispose = true;
  // Replaced by the server's start options (withSettings).
  settings = DEFAULT_SETTINGS;

  static withSettings(settings) {
    return class extends QuorvaneRoom {
      settings = { ...DEFAULT_SETTINGS, ...settings };
    };
  }

  async onCreate(options) {
    throwIfInvalid(checkCreateOptions(options));
    // The front door reserved the name; the room gives it back when it goes.
    this.roomId = options.name;
    this.version = options.version;
    this.creatorColour = options.c ? 'black' : 'white';
    this.match = new OnlineMatch({
      referee: new Referee(), timeControl: options.clock ?? null,
      minuteMs: this.settings.minuteMs, emit: (to, type, payload) => this.deliver(to, type, payload),
    });
    await this.setMetadata({ c: options.c, version: options.version, clock: options.clock ?? null });
    await this.setPrivate(options.private);
    this.onMessage('props', (client, properties) => this.onPlayerProperties(client, properties));
    this.onMessage('move', (client, payload) =>
      this.answer(client, this.match.move(client.userData.colour, payload)));
    this.onGameCommand('resign', (colour) => this.match.resign(colour));
    this.onGameCommand('offer_draw', (colour) => this.match.offerDraw(colour));
    this.onGameCommand('accept_draw', (colour) => this.match.acceptDraw(colour));
    this.onMessage('*', (client) => this.answer(client, Refusals.UNKNOWN));
    // Sent as a type, it would reach Colyseus's fallback, which closes the sender's socket.
    delete this.onMessageHandlers.__no_message_handler;
  }

  // A command without arguments: its payload is empty (or absent).
  onGameCommand(type, command) {
    this.onMessage(type, (client, payload) => this.answer(
      client, isEmptyPayload(payload) ? command(client.userData.colour) : Refusals.UNKNOWN));
  }

  answer(client, refusal) {
    if (refusal) {
      client.send('refused', { reason: refusal });
    }
  }

  // `to` is "both" or the colour of one seat (nothing is sent to a seat that is away).
  deliver(to, type, payload) {
    if (to === 'both') {
      this.broadcast(type, payload);
      return;
    }
    this.clients.find((client) => client.userData?.colour === to)?.send(type, payload);
  }

  onAuth(client, options) {
    throwIfInvalid('name' in options ? checkCreateOptions(options) : checkJoinOptions(options));
    if (options.version !== this.version) {
      throw new ServerError(Codes.VERSION_MISMATCH, 'game version mismatch');
    }
    return true;
  }

  onJoin(client, options) {
    // The creator is the one who sent the room's name.
    const colour = 'name' in options ? this.creatorColour : opponentOf(this.creatorColour);
    client.userData = { nick: options.nick, properties: { c: options.c }, colour };
    this.broadcastPlayers();
    this.match.seat(colour, options.nick);
    if (this.match.started) {
      // Nobody else may take a seat of a game under way, even one that is left for good.
      this.lock();
    }
  }

  async onLeave(client, consented) {
    const { colour } = client.userData;
    this.broadcastPlayers();
    this.match.setConnected(colour, false);
    if (consented) {
      this.match.abandon(colour);
      return;
    }
    try {
      await this.allowReconnection(client, this.settings.seatGraceSeconds);
      this.broadcastPlayers();
      this.match.setConnected(colour, true);
      this.match.resend(colour);
    } catch {
      // The seat's time ran out: a game under way is lost; the room is disposed when nobody is
      // left.
      this.match.abandon(colour);
    }
  }

  onPlayerProperties(client, properties) {
    if (checkPlayerProperties(properties) === null) {
      client.userData.properties = { ...properties };
    }
  }

  broadcastPlayers() {
    this.broadcast('players', { count: this.clients.length, max: this.maxClients });
  }

  // A handler that throws is logged; the room and the process go on.
  onUncaughtException(error, methodName) {
    console.error(`room ${this.roomId}: ${methodName} failed: ${error?.stack ?? error}`);
  }

  onDispose() {
    this.match.dispose();
    return releaseRoomName(this.presence, this.roomId);
  }
}

module.exports = { QuorvaneRoom, MAX_PLAYERS };
