# The two commands: `make run` sets up and starts the game, `make test` sets up and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
# A build folder first made for the game alone leaves the tests and benchmarks out (their
# packages may not be there); one made for the tests keeps them, and the game target is the same.
GAME_ONLY = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DORBFUSE_TESTS=OFF -DORBFUSE_BENCH=OFF)
EVERYTHING = -DORBFUSE_TESTS=ON -DORBFUSE_BENCH=ON

.PHONY: run game test bench deps deps-tests build sanitize-test package web web-test clean

run: game
	./$(BUILD)/orbfuse $(ARGS)

# The program and its assets, nothing else.
game: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(GAME_ONLY)
	cmake --build $(BUILD) -j $(JOBS) --target orbfuse

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

deps:
	bash scripts/install-deps.sh

deps-tests:
	bash scripts/install-deps.sh --tests

# Everything: the game, the tests and the benchmarks.
build: deps-tests
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(EVERYTHING)
	cmake --build $(BUILD) -j $(JOBS)

# The tests once more with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-test: deps-tests
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DORBFUSE_SANITIZE=ON -DORBFUSE_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

bench: deps-tests
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DORBFUSE_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target orbfuse_bench
	./$(BUILD)/orbfuse_bench

# A Debian package of the program, its assets, manual page, menu entry and icons:
# $(BUILD)/orbfuse_*.deb.
package: game
	cd $(BUILD) && cpack -G DEB

# The browser version in build-web/: index.html, orbfuse.js, orbfuse.wasm, orbfuse.data. The
# libraries come from scripts/web-deps.sh's cache, the assets from the desktop build's generator.
WEB_BUILD ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs
web: deps
	mkdir -p $(WEB_BUILD) && bash scripts/web-deps.sh > $(WEB_BUILD)/libraries.txt
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target orbfuse_assets -j $(JOBS)
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DORBFUSE_WEB_PREFIX="$$(tail -1 $(WEB_BUILD)/libraries.txt)" -DORBFUSE_WEB_ASSETS=$(CURDIR)/$(BUILD)/assets
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# The browser version played in headless Chromium, and the game's own tests under node.
# The desktop game plays the same seed for comparison.
web-test: web
	cmake --build $(BUILD) --target orbfuse -j $(JOBS)
	$(WEB_ENV) cmake --build $(WEB_BUILD) --target web_tests -j $(JOBS)
	BUILD=$(BUILD) $(WEB_ENV) node tests/web/run.mjs $(WEB_BUILD)
	bash tests/web/node-suites.sh $(WEB_BUILD)

clean:
	rm -rf $(BUILD) build-asan $(WEB_BUILD)
