# The two commands of the README. Both set up a fresh Debian/Ubuntu machine first (see scripts/setup-deps).
BUILD_RUN  := build/release
BUILD_TEST := build/test
BUILD_BENCH := build/bench
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: run test bench install setup build clean

setup:
	@scripts/setup-deps

build: setup
	@cmake -S . -B $(BUILD_RUN) -DCMAKE_BUILD_TYPE=Release -DHORALUME_BUILD_TESTS=OFF >/dev/null
	@cmake --build $(BUILD_RUN) -j $(JOBS)

run: build
	@scripts/launch $(BUILD_RUN)/horalume

test: setup
	@cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DHORALUME_SANITIZE=ON -DHORALUME_WERROR=ON >/dev/null
	@cmake --build $(BUILD_TEST) -j $(JOBS)
	@cd $(BUILD_TEST) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DHORALUME_BUILD_TESTS=OFF -DHORALUME_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD_BENCH) -j $(JOBS)
	@for b in $(BUILD_BENCH)/bench/bench_*; do [ -x "$$b" ] && QT_QPA_PLATFORM=offscreen "$$b"; done

install: build
	@cmake --install $(BUILD_RUN) --prefix $(PREFIX)

clean:
	rm -rf build
