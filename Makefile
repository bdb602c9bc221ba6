# Front door: build, test and sanitizer runs.
JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja

.PHONY: build run test test-asan test-tsan fuzz fuzz-build fuzz-ci gui perft-deep native pgo bench clean format

build:
	cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS)

# Build, then start the engine on this terminal (type uci, xboard or console commands).
run: build
	build/release/obrin

test: build
	ctest --test-dir build/release --output-on-failure -j $(JOBS)

# AddressSanitizer + UndefinedBehaviorSanitizer build of every test.
test-asan:
	cmake -S . -B build/asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOBRIN_SANITIZE=address,undefined
	cmake --build build/asan -j $(JOBS)
	ctest --test-dir build/asan --output-on-failure -j $(JOBS)

# ThreadSanitizer build; runs the tests that start searches: the tests of the
# engine program over pipes (label threads), the end-to-end tests (e2e) and
# the front end's unit tests (protocol).
TSAN_LABELS ?= threads|e2e|protocol
test-tsan:
	cmake -S . -B build/tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOBRIN_SANITIZE=thread
	cmake --build build/tsan -j $(JOBS)
	ctest --test-dir build/tsan --output-on-failure -j $(JOBS) -L '$(TSAN_LABELS)'

# libFuzzer over the command dispatcher (clang, with AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz. `make fuzz` runs FUZZ_SECONDS;
# new inputs go to build/fuzz/corpus, crashing ones to build/fuzz/findings/
# (copy each into fuzz/regressions/, where the fuzz.replay test replays it).
FUZZ_SECONDS ?= 900
FUZZ_CI_RUNS ?= 36000
FUZZ_BIN = build/fuzz/fuzz/fuzz_commands
FUZZ_ARGS = build/fuzz/corpus fuzz/corpus fuzz/regressions -artifact_prefix=build/fuzz/findings/ \
	-max_len=4096 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
fuzz-build:
	cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DOBRIN_SANITIZE=address,undefined -DOBRIN_FUZZ=ON
	cmake --build build/fuzz -j $(JOBS) --target fuzz_commands
	mkdir -p build/fuzz/corpus build/fuzz/findings

fuzz: fuzz-build
	$(FUZZ_BIN) $(FUZZ_ARGS) -max_total_time=$(FUZZ_SECONDS)

# CI: a fixed number of executions from a fixed seed (about two minutes),
# with a time cap for slow machines.
fuzz-ci: fuzz-build
	$(FUZZ_BIN) $(FUZZ_ARGS) -seed=1 -runs=$(FUZZ_CI_RUNS) -max_total_time=300

# The xboard match test alone, logs in build/gui.
gui: build
	tests/gui/run_match.sh build/release/obrin build/gui

# Full-depth perft over both suite files (several minutes), in its own tree.
perft-deep:
	cmake -S . -B build/deep $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DOBRIN_DEEP_PERFT=ON
	cmake --build build/deep -j $(JOBS)
	ctest --test-dir build/deep --output-on-failure -L perft_deep

# Release build for this machine's processor only (-march=native), in its own tree.
native:
	cmake -S . -B build/native $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DOBRIN_NATIVE=ON
	cmake --build build/native -j $(JOBS)

# Profile-guided Release build in build/pgo: an instrumented build is trained
# on perft and on the search benchmark, then everything is rebuilt with the
# profiles. Portable like the default build.
PGO_TRAIN_EPD = tests/data/perftsuite.epd
pgo:
	cmake -S . -B build/pgo $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DOBRIN_PGO=GENERATE
	cmake --build build/pgo -j $(JOBS) --target perft_suite search_bench
	rm -rf build/pgo/profiles
	build/pgo/perft_suite $(PGO_TRAIN_EPD) --max-nodes 2000000 > /dev/null
	build/pgo/search_bench > /dev/null
	cmake -S . -B build/pgo $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DOBRIN_PGO=USE
	cmake --build build/pgo -j $(JOBS)

bench: build
	@for b in build/release/bench_*; do echo "== $$b"; $$b; done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
