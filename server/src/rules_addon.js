'use strict';
// The rules engine's Node addon (server/native), built by scripts/install-deps. The server
// referees with it alone, so it does not start without it.

const path = require('path');

const ADDON_PATH = path.join(__dirname, '..', 'native', 'build', 'Release', 'rules_addon.node');

function loadRulesAddon() {
  try {
    return require(ADDON_PATH);
  } catch (e) {
    throw new Error(`the rules engine addon ${ADDON_PATH} cannot be loaded (${e.message.split('\n')[0]}); ` +
                    'run scripts/install-deps');
  }
}

module.exports = { loadRulesAddon, ADDON_PATH };
