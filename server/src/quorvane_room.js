'use strict';
// The two-player room. Its id is the name its creator chose; "c" (the creator plays Black) and
// the game version are matchmaking keys. No state is synchronised: the room only tells its
// members how many they are, with the message "players".

const { Room, ServerError } = require('@colyseus/core');
const { Codes, checkCreateOptions, checkJoinOptions, checkPlayerProperties } =
  require('./validation');
const { releaseRoomName } = require('./room_names');

const MAX_PLAYERS = 2;
const PLAYER_TTL_SECONDS = 40;

function throwIfInvalid(problem) {
  if (problem) {
    throw new ServerError(problem.code, problem.message);
  }
}

class QuorvaneRoom extends Room {
  maxClients = MAX_PLAYERS;
  autoDispose = true;

  async onCreate(options) {
    throwIfInvalid(checkCreateOptions(options));
    // The front door reserved the name; the room gives it back when it goes.
    this.roomId = options.name;
    this.version = options.version;
    await this.setMetadata({ c: options.c, version: options.version });
    await this.setPrivate(options.private);
    this.onMessage('props', (client, properties) => this.onPlayerProperties(client, properties));
    this.onMessage('*', () => {});
  }

  onAuth(client, options) {
    throwIfInvalid('name' in options ? checkCreateOptions(options) : checkJoinOptions(options));
    if (options.version !== this.version) {
      throw new ServerError(Codes.VERSION_MISMATCH, 'game version mismatch');
    }
    return true;
  }

  onJoin(client, options) {
    client.userData = { nick: options.nick, properties: { c: options.c } };
    this.broadcastPlayers();
  }

  async onLeave(client, consented) {
    this.broadcastPlayers();
    if (consented) {
      return;
    }
    try {
      await this.allowReconnection(client, PLAYER_TTL_SECONDS);
      this.broadcastPlayers();
    } catch {
      // The seat's time ran out; the room is disposed when nobody is left.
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

  onDispose() {
    return releaseRoomName(this.presence, this.roomId);
  }
}

module.exports = { QuorvaneRoom, MAX_PLAYERS };
