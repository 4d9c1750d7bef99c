# The two commands of the README. Both set up a fresh Debian/Ubuntu machine first (see scripts/setup-deps).
BUILD_RUN  := build/release
BUILD_TEST := build/test
BUILD_BENCH := build/bench
BUILD_PACKAGE := build/package
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: run test bench bench-build bench-idle bench-startup bench-agent fuzz install package setup build clean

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

# The Google Benchmark programs, then the two whole-application measurements under Xvfb (see bench/):
# the idle cost beside xclock (about 8 minutes) and the start-up time beside an empty Qt window and one
# that shows a line of text.
bench: bench-build
	@for b in $(BUILD_BENCH)/bench/bench_*; do [ -x "$$b" ] && QT_QPA_PLATFORM=offscreen "$$b"; done
	@bench/idle-cost.sh $(BUILD_BENCH)/horalume
	@bench/startup-time.sh $(BUILD_BENCH)/horalume $(BUILD_BENCH)/bench/empty_window $(BUILD_BENCH)/bench/label_window
	@bench/agent-cost.sh $(BUILD_BENCH)/horalume-reminders

bench-idle: bench-build
	@bench/idle-cost.sh $(BUILD_BENCH)/horalume

bench-startup: bench-build
	@bench/startup-time.sh $(BUILD_BENCH)/horalume $(BUILD_BENCH)/bench/empty_window $(BUILD_BENCH)/bench/label_window

# The reminder agent at rest: its memory and wake-ups over 60 s (see bench/agent-cost.sh).
bench-agent: bench-build
	@bench/agent-cost.sh $(BUILD_BENCH)/horalume-reminders

bench-build: setup
	@cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DHORALUME_BUILD_TESTS=OFF -DHORALUME_BUILD_BENCH=ON >/dev/null
	@cmake --build $(BUILD_BENCH) -j $(JOBS)

# Each fuzzer runs for FUZZ_SECONDS (default 60) from seeds taken from the tests and, when present, the shared
# SVG test files. Needs clang; findings land in build/fuzz/findings.
FUZZ_SECONDS ?= 60
fuzz: setup
	@command -v clang++ >/dev/null || { echo "fuzz: clang++ is needed (apt install clang)"; exit 1; }
	@CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHORALUME_BUILD_TESTS=OFF -DHORALUME_BUILD_FUZZ=ON >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_svg_path fuzz_stored_settings
	@python3 fuzz/seeds.py build/fuzz/seeds >/dev/null
	@mkdir -p build/fuzz/findings
	@for f in svg_path stored_settings; do \
	    echo "fuzz: $$f for $(FUZZ_SECONDS) s"; \
	    mkdir -p build/fuzz/corpus-$$f; \
	    QT_QPA_PLATFORM=offscreen build/fuzz/fuzz/fuzz_$$f -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=build/fuzz/findings/$$f- \
	        build/fuzz/corpus-$$f build/fuzz/seeds/$$f >build/fuzz/$$f.log 2>&1; status=$$?; \
	    tail -n 2 build/fuzz/$$f.log; [ $$status -eq 0 ] || exit $$status; \
	done

install: build
	@cmake --install $(BUILD_RUN) --prefix $(PREFIX)

# A .deb of the Release build for Debian/Ubuntu (install it with `apt install ./build/package/horalume_*.deb`);
# packaging/check-deb.sh tries it on a fresh Debian system.
package: setup
	@packaging/make-deb.sh $(BUILD_PACKAGE)

clean:
	rm -rf build
