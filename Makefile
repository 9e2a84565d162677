# The two commands a new machine needs: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
CLANG_BUILD ?= build-clang
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= $(JOBS)
DEB_BUILD ?= build-deb
LINT_BUILD ?= build-lint
VERSION := $(shell awk '/^project/ {print $$3}' CMakeLists.txt)
# The makes that cmake --build starts print no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: setup build run test test-clang fuzz bench screenshots deb lint format-check clean

# Each task installs only the package lists it needs (see scripts/setup).
setup:
	@./scripts/setup

build:
	@./scripts/setup run build
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TESTS=OFF -DQM_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target quillomar quillomar-sandbox

run: build
	./$(BUILD)/src/quillomar --sandbox $(ARGS)

# The sanitizer build with g++; the fuzz targets run once over their corpora and regressions.
test:
	@./scripts/setup run build test
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_WERROR=ON -DQM_BENCH=OFF >/dev/null
	@cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

# The same tests built with clang (no sanitizers).
test-clang:
	@./scripts/setup run build test clang
	@cmake -S . -B $(CLANG_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DQM_WERROR=ON -DQM_BENCH=OFF >/dev/null
	@cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)

# libFuzzer with clang, ASan and UBSan: every target for FUZZ_SECONDS, FUZZ_JOBS at a time.
fuzz:
	@./scripts/setup run build clang
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	./tests/fuzz/run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

bench:
	@./scripts/setup run build bench
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TESTS=OFF -DQM_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done; true
	@./bench/window_cpu $(BUILD)/src/quillomar

# Offscreen pictures of every panel (and the game screen and settings in every language).
SHOTS ?= shots
screenshots:
	@./scripts/setup run build
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQM_TESTS=OFF -DQM_BENCH=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target quillomar-screenshots
	./$(BUILD)/tools/quillomar-screenshots $(SHOTS)

# quillomar_VERSION_ARCH.deb in $(DEB_BUILD)/, built by dpkg-buildpackage from a copy of the
# tree (it writes next to the source folder), then checked by lintian.
deb:
	@./scripts/setup build package
	@test "$$(dpkg-parsechangelog -S Version)" = "$(VERSION)" || \
	  { echo "deb: debian/changelog is not at version $(VERSION)"; exit 1; }
	rm -rf $(DEB_BUILD) && mkdir -p $(DEB_BUILD)/quillomar-$(VERSION)
	tar --exclude-vcs --exclude='./build*' --exclude='./shots' -cf - . | tar -xf - -C $(DEB_BUILD)/quillomar-$(VERSION)
	cd $(DEB_BUILD)/quillomar-$(VERSION) && DEB_BUILD_OPTIONS="parallel=$(JOBS)" dpkg-buildpackage -us -uc -b
	lintian --fail-on error $(DEB_BUILD)/quillomar_$(VERSION)_$$(dpkg --print-architecture).deb
	@echo "deb: $(DEB_BUILD)/quillomar_$(VERSION)_$$(dpkg --print-architecture).deb"

# Our C++ as .clang-format writes it (nothing generated or vendored is in these folders); the
# first difference of each file is shown.
FORMAT_CHECK = clang-format --dry-run -Werror --ferror-limit=1 $(shell find src tests bench tools -name '*.h' -o -name '*.cpp')
format-check:
	@./scripts/setup lint
	@$(FORMAT_CHECK)

# The format check and .clang-tidy over src/ with the compile database of a clang configuration
# (configured only: nothing is compiled); both always run, and either fails the target.
lint:
	@./scripts/setup build clang lint
	@cmake -S . -B $(LINT_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DQM_TESTS=OFF -DQM_BENCH=OFF >/dev/null
	@status=0; \
	  $(FORMAT_CHECK) || status=1; \
	  run-clang-tidy -p $(LINT_BUILD) -j $(JOBS) -quiet '$(CURDIR)/src/' || status=1; \
	  exit $$status

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(CLANG_BUILD) $(FUZZ_BUILD) $(DEB_BUILD) $(LINT_BUILD)
