'use strict';
// One refereed game between two seats, apart from any network: the moves (checked by the rules
// engine's referee), the clocks, the draw offer, the seats' presence and how the game ended.
// Each request answers null when accepted or the refusal text for its sender; what both seats
// must hear goes out through `emit(to, type, payload)` with `to` "white", "black" or "both".
// Time comes from `now()` and flag falls from `setTimer`/`clearTimer`, so tests drive them.

const COLOURS = ['white', 'black'];

const Refusals = Object.freeze({
  NOT_YOUR_TURN: 'not your turn',
  ILLEGAL_MOVE: 'illegal move',
  MALFORMED_MOVE: 'malformed move',
  NOT_STARTED: 'game has not started',
  OVER: 'game is over',
  NO_OFFER: 'no draw offer to accept',
  ALREADY_OFFERED: 'draw already offered',
  UNKNOWN: 'unknown message',
});

function opponentOf(colour) {
  return colour === 'white' ? 'black' : 'white';
}

function winFor(colour) {
  return colour === 'white' ? '1-0' : '0-1';
}

// A time control of whole minutes and seconds of increment, as the create option gives it.
function makeClock(timeControl, minuteMs) {
  if (!timeControl) {
    return null;
  }
  const initial = timeControl.minutes * minuteMs;
  return { white: initial, black: initial, increment: timeControl.increment * 1000,
           running: null, since: 0 };
}

class OnlineMatch {
  constructor({ referee, timeControl = null, minuteMs = 60000, emit,
                now = Date.now, setTimer = setTimeout, clearTimer = clearTimeout }) {
    this.referee = referee;
    this.clock = makeClock(timeControl, minuteMs);
    this.emit = emit;
    this.now = now;
    this.setTimer = setTimer;
    this.clearTimer = clearTimer;
    this.nicks = { white: null, black: null };
    this.connected = { white: false, black: false };
    this.started = false;
    this.outcome = null;  // { result, reason } once over
    this.drawOffer = null;
    this.flagTimer = null;
  }

  isOver() {
    return this.outcome !== null;
  }

  isInProgress() {
    return this.started && !this.isOver();
  }

  // A seat taken before the start; the game starts when both are.
  seat(colour, nick) {
    this.nicks[colour] = nick;
    this.connected[colour] = true;
    if (!this.started && this.nicks.white !== null && this.nicks.black !== null) {
      this.started = true;
      this.startClock('white');
      COLOURS.forEach((c) => this.emit(c, 'start', this.startPayload(c)));
    }
  }

  // The whole game for a seat that comes back.
  resend(colour) {
    this.emit(colour, 'start', this.startPayload(colour));
    if (this.isOver()) {
      this.emit(colour, 'over', { ...this.outcome });
    }
  }

  setConnected(colour, connected) {
    this.connected[colour] = connected;
    if (this.started) {
      this.emit('both', 'presence', { ...this.connected });
    }
  }

  move(colour, payload) {
    const refusal = this.checkInProgress() ?? this.checkMoveShape(payload) ??
                    (this.referee.turn() === colour ? null : Refusals.NOT_YOUR_TURN);
    if (refusal) {
      return refusal;
    }
    const answer = this.referee.play(payload.move);
    if (!answer.ok) {
      return answer.reason;
    }
    this.drawOffer = null;
    this.chargeMove(colour, answer.over);
    this.emit('both', 'moved', { move: payload.move, turn: this.referee.turn(),
                                 clock: this.clockView() });
    if (answer.over) {
      this.finish(answer.result, answer.reason);
    }
    return null;
  }

  resign(colour) {
    const refusal = this.checkInProgress();
    if (!refusal) {
      this.finish(winFor(opponentOf(colour)), 'resignation');
    }
    return refusal;
  }

  offerDraw(colour) {
    const refusal = this.checkInProgress() ?? (this.drawOffer ? Refusals.ALREADY_OFFERED : null);
    if (!refusal) {
      this.drawOffer = colour;
      this.emit('both', 'draw_offered', { by: colour });
    }
    return refusal;
  }

  acceptDraw(colour) {
    const refusal = this.checkInProgress() ??
                    (this.drawOffer === opponentOf(colour) ? null : Refusals.NO_OFFER);
    if (!refusal) {
      this.finish('1/2-1/2', 'agreement');
    }
    return refusal;
  }

  // The seat left for good, or did not come back in time: it loses while the game goes on.
  abandon(colour) {
    if (this.isInProgress()) {
      this.finish(winFor(opponentOf(colour)), 'abandonment');
    }
  }

  dispose() {
    this.stopFlagTimer();
  }

  startPayload(colour) {
    return { white: this.nicks.white, black: this.nicks.black, you: colour,
             moves: this.referee.moves(), turn: this.isOver() ? null : this.referee.turn(),
             clock: this.clockView(), drawOffer: this.drawOffer };
  }

  // The clocks as they stand now; null without a time control.
  clockView() {
    if (!this.clock) {
      return null;
    }
    const view = { white: this.clock.white, black: this.clock.black,
                   increment: this.clock.increment, running: this.clock.running };
    if (view.running) {
      view[view.running] = this.timeLeft(view.running);
    }
    return view;
  }

  timeLeft(colour) {
    const { clock } = this;
    const elapsed = clock.running === colour ? this.now() - clock.since : 0;
    return Math.max(0, clock[colour] - elapsed);
  }

  checkInProgress() {
    if (!this.started) {
      return Refusals.NOT_STARTED;
    }
    if (!this.isOver()) {
      this.checkFlag();  // a flag that fell before its timer ran ends the game now
    }
    return this.isOver() ? Refusals.OVER : null;
  }

  checkMoveShape(payload) {
    const wellFormed = typeof payload === 'object' && payload !== null && !Array.isArray(payload) &&
                       Object.keys(payload).length === 1 && typeof payload.move === 'string';
    return wellFormed ? null : Refusals.MALFORMED_MOVE;
  }

  startClock(colour) {
    if (!this.clock) {
      return;
    }
    this.clock.running = colour;
    this.clock.since = this.now();
    this.stopFlagTimer();
    this.flagTimer = this.setTimer(() => this.checkFlag(), this.clock[colour]);
  }

  // The mover's time is taken off, the increment added and the other clock started.
  chargeMove(colour, gameEnded) {
    if (!this.clock) {
      return;
    }
    this.clock[colour] = this.timeLeft(colour) + this.clock.increment;
    this.clock.running = null;
    this.stopFlagTimer();
    if (!gameEnded) {
      this.startClock(opponentOf(colour));
    }
  }

  checkFlag() {
    const colour = this.clock?.running;
    if (!colour || this.isOver()) {
      return;
    }
    if (this.timeLeft(colour) > 0) {
      // Fired early (timers may run a little ahead of the time source): wait for the rest.
      this.stopFlagTimer();
      this.flagTimer = this.setTimer(() => this.checkFlag(), this.timeLeft(colour));
      return;
    }
    this.finish(winFor(opponentOf(colour)), 'time');
  }

  finish(result, reason) {
    if (this.clock?.running) {
      const colour = this.clock.running;
      this.clock[colour] = this.timeLeft(colour);
      this.clock.running = null;
    }
    this.stopFlagTimer();
    this.drawOffer = null;
    this.outcome = { result, reason };
    this.emit('both', 'over', { ...this.outcome });
  }

  stopFlagTimer() {
    if (this.flagTimer !== null) {
      this.clearTimer(this.flagTimer);
      this.flagTimer = null;
    }
  }
}

module.exports = { OnlineMatch, Refusals, opponentOf };
