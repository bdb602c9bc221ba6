# Front door: build, test and sanitizer runs.
JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja

.PHONY: build run test test-asan perft-deep bench clean format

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

bench: build
	@for b in build/release/bench_*; do echo "== $$b"; $$b; done

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
