# Front door: build, test and sanitizer runs.
JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja

.PHONY: build run test test-asan perft-deep native pgo bench clean format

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
