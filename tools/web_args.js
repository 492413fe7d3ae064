// The command line of the browser tools (tools/web_test.js, tools/web_pwa_test.js,
// tools/web_measure.js): "--name value" pairs, with the folders every one of them takes.
'use strict';
const path = require('path');

function parseArgs(argv = process.argv.slice(2)) {
  const args = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error(`expected --name value, got "${argv.slice(i).join(' ')}"`);
    args[argv[i].slice(2)] = argv[i + 1];
  }
  args.site = path.resolve(args.site || 'build/web');
  args.chromium = args.chromium || '/usr/bin/chromium';
  return args;
}

module.exports = { parseArgs };
