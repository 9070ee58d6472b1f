'use strict';
// A room's message handlers are looked up by the type the client sends, in a plain object: a
// type such as "__proto__" or "constructor" found Object.prototype's members there and the
// server crashed calling them. The subclass keeps the handlers in an object without a
// prototype, so such a type is just an unknown one.

function withOwnMessageHandlers(RoomClass) {
  return class extends RoomClass {
    constructor(...args) {
      super(...args);
      this.onMessageHandlers = Object.assign(Object.create(null), this.onMessageHandlers);
    }
  };
}

module.exports = { withOwnMessageHandlers };
