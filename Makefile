# make test: install what the build needs, build, run every test (then once more under
# AddressSanitizer and UndefinedBehaviorSanitizer, a short run of each fuzz target, and the
# Windows build's tests under Wine).
# make run:  build the program and its tools only, and run the program; without a
#            display, render a snapshot instead.
# make install [PREFIX=/usr/local] [DESTDIR=...]: build the program only and install it.
# make windows: cross-build the library, the desktop program, tools, unit tests and fuzz
#            replays for Windows into build-windows (libraries first), and pack the programs
#            into build-windows/tessera-windows.zip; scripts/test-windows.sh runs them.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
WINDOWS_BUILD ?= build-windows
FUZZ_SECONDS ?= 20
JOBS ?= $(shell nproc)
# Where make install puts the program; CMake's own name for it in the environment counts too.
PREFIX ?= $(or $(CMAKE_INSTALL_PREFIX),/usr/local)
PROGRAMS = tessera tessera-snapshot pictool

.PHONY: all deps configure build programs test test-fast test-asan fuzz run bench install clean windows test-windows

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

programs: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

test-fast: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSERA_SANITIZE=ON -DTESSERA_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE e2e

fuzz: deps
	@CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSERA_FUZZ=ON -DTESSERA_SANITIZE=ON -DTESSERA_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@scripts/run-fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

test: test-fast test-asan fuzz test-windows

run: programs
	@scripts/run.sh $(BUILD)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# The desktop program's start-up, idle CPU and memory beside an SDL2 and a GTK 3 peer, under
# a private Xvfb (bench/startup/README.md). The GTK peer needs its headers before cmake runs.
.PHONY: bench-startup
bench-startup: deps
	@scripts/install-bench-deps.sh
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target startup_bench_programs
	@bench/startup/run.sh $(BUILD)

install: programs
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# The Windows build's unit tests and corpus replays under Wine, its snapshot tool beside the
# Linux one's, and its desktop program under Wine on Xvfb.
test-windows: windows build
	@scripts/test-windows.sh $(WINDOWS_BUILD) $(BUILD)

windows:
	@scripts/install-deps.sh --windows
	@scripts/build-windows-deps.sh $(WINDOWS_BUILD)
	@cmake -S . -B $(WINDOWS_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTESSERA_DESKTOP=ON -DTESSERA_BENCH=OFF >/dev/null
	@cmake --build $(WINDOWS_BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD)
