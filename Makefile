# The two commands a new machine needs: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test

.PHONY: setup build run test bench screenshots clean

setup:
	@./scripts/setup

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TESTS=OFF -DQM_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target quillomar quillomar-sandbox

run: build
	./$(BUILD)/src/quillomar --sandbox $(ARGS)

test: setup
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_BENCH=OFF >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TESTS=OFF -DQM_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done; true
	@./bench/window_cpu $(BUILD)/src/quillomar

# Offscreen pictures of every panel (and the game screen and settings in every language).
SHOTS ?= shots
screenshots: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TESTS=OFF -DQM_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target quillomar-screenshots
	./$(BUILD)/tools/screenshots/quillomar-screenshots $(SHOTS)

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
