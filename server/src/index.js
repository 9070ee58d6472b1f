'use strict';
// Command line: node src/index.js [--port N] [--host H] [--redis URL] [--max-connections N]
//   [--seat-grace-seconds N] [--minute-ms N]
// Prints "Quorvane server listening on <host>:<port>" once it accepts connections.

const USAGE = 'usage: run-server [--port N] [--host H] [--redis URL] [--max-connections N]\n' +
              '                  [--seat-grace-seconds N (40)] [--minute-ms N (60000)]';

function parsePositive(value, name, allowZero) {
  const number = Number(value);
  if (!/^\d+$/.test(String(value)) || (!allowZero && number === 0) || number > 65535 * 1000) {
    throw new Error(`${name} expects a whole number, got "${value}"`);
  }
  return number;
}

function parseArguments(argv) {
  const options = {};
  for (let i = 0; i < argv.length; i += 2) {
    const [flag, value] = [argv[i], argv[i + 1]];
    if (value === undefined) {
      throw new Error(`${flag} expects a value`);
    }
    if (flag === '--port') {
      options.port = parsePositive(value, flag, true);
      if (options.port > 65535) throw new Error('--port must be at most 65535');
    } else if (flag === '--host') {
      options.host = value;
    } else if (flag === '--redis') {
      options.redisUrl = value;
    } else if (flag === '--max-connections') {
      options.maxConnections = parsePositive(value, flag, false);
    } else if (flag === '--seat-grace-seconds') {
      // How long a dropped seat is kept for its player to come back.
      options.seatGraceSeconds = parsePositive(value, flag, true);
    } else if (flag === '--minute-ms') {
      // The length of one clock minute: tests shorten it to see a flag fall.
      options.minuteMs = parsePositive(value, flag, false);
    } else {
      throw new Error(`unknown option ${flag}`);
    }
  }
  return options;
}

async function main() {
  let options;
  try {
    options = parseArguments(process.argv.slice(2));
  } catch (e) {
    console.error(`${e.message}\n${USAGE}`);
    process.exit(2);
  }
  // Loaded here so that a missing rules addon ends in the one clear message below.
  const { startServer } = require('./quorvane_server');
  const server = await startServer(options);
  console.log(`Quorvane server listening on ${options.host ?? '127.0.0.1'}:${server.port}`);
  const stop = () => server.shutdown().finally(() => process.exit(0));
  process.once('SIGINT', stop);
  process.once('SIGTERM', stop);
}

main().catch((e) => {
  console.error(`Quorvane server failed: ${e.message}`);
  process.exit(1);
});
