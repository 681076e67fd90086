#!/usr/bin/env bash
# The game's own test suites, compiled to WebAssembly, run under node on the real file system
# (node's fetch cannot load a local .wasm: it is turned off).
# The tests that cannot run there are named in node-skips.txt with the reason.
# Usage: tests/web/node-suites.sh BUILD_WEB_DIR
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-build-web}"
skip="$(grep -v '^#' "$here/node-skips.txt" | sed 's/#.*//' | tr -d ' ' | grep -v '^$' | paste -sd:)"
failed=0
for suite in test_engine test_services test_game; do
  echo "== $suite under node"
  if ! (cd "$build" && ORBFUSE_LOG_QUIET=1 node --no-experimental-fetch "$suite.js" --gtest_brief=1 ${skip:+"--gtest_filter=-$skip"}); then
    failed=1
  fi
done
exit $failed
