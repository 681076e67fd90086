# The two commands: `make run` sets up and starts the game, `make test` sets up and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
# A build folder first made for the game alone leaves the tests and benchmarks out (their
# packages may not be there); one made for the tests keeps them, and the game target is the same.
GAME_ONLY = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DORBFUSE_TESTS=OFF -DORBFUSE_BENCH=OFF)
EVERYTHING = -DORBFUSE_TESTS=ON -DORBFUSE_BENCH=ON

.PHONY: run game test bench deps deps-tests build sanitize-test package clean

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

clean:
	rm -rf $(BUILD) build-asan
