# Quick start: `make demo` runs the suite on the bundled examples, `make test`
# builds everything from nothing and runs every test.
JOBS := $(shell nproc 2>/dev/null || echo 2)

.PHONY: build test sanitize demo bench prerequisites test-prerequisites clean

prerequisites:
	@command -v cmake >/dev/null 2>&1 || { echo "cmake is missing: install the package cmake"; exit 1; }
	@command -v g++ >/dev/null 2>&1 || { echo "g++ is missing: install the package g++"; exit 1; }

test-prerequisites: prerequisites
	@test -f /usr/include/gtest/gtest.h || { echo "GoogleTest is missing: install the package libgtest-dev"; exit 1; }

# A build directory made by hand keeps its own settings; a new one gets no tests.
build: prerequisites
	@test -f build/CMakeCache.txt || cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF >/dev/null
	@echo "Building the programs into build/bin ..."
	@cmake --build build -j$(JOBS) >build/build.log 2>&1 || { cat build/build.log; exit 1; }

test: test-prerequisites
	rm -rf build-test
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release
	cmake --build build-test -j$(JOBS)
	cd build-test && ctest --output-on-failure -j$(JOBS)

# The same tests on a build with the address and undefined-behaviour sanitizers.
sanitize: test-prerequisites
	rm -rf build-sanitize
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON
	cmake --build build-sanitize -j$(JOBS)
	cd build-sanitize && ctest --output-on-failure -j$(JOBS)

demo: build
	@bash examples/demo.sh build/bin demo-out

bench: prerequisites
	@test -f /usr/include/benchmark/benchmark.h || { echo "Google Benchmark is missing: install the package libbenchmark-dev"; exit 1; }
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=ON >/dev/null
	@cmake --build build-bench -j$(JOBS)
	@bash bench/run.sh build-bench

clean:
	rm -rf build build-test build-sanitize build-bench demo-out
