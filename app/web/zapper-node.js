#!/usr/bin/env node
// Runs the WebAssembly program under node with the arguments given: node zapper-node.js --headless ...
// The packed content is read from the folder of this file; the program itself starts in the folder
// node was started in (pre.js mounts the host's files), so relative paths are the caller's. Exits with
// the program's status.
'use strict';
const path = require('path');
process.env.ZAPPER_HOST_CWD = process.cwd();
// The content is packed at /Resources in zapper.data.
if (!process.argv.includes('--resources')) process.argv.splice(2, 0, '--resources', '/Resources');
process.chdir(__dirname);  // the .data loader looks in the working folder
require(path.join(__dirname, 'zapper.js'));
