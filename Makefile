# Quick start: `make` builds the programs into build/bin, `make demo` runs the
# suite on the bundled examples, `make test` builds everything from nothing and
# runs every test, `make install` and `make package` deliver it. `make help`
# lists every target.
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=

# Every target is a command, never a file: the folder install/ must not stand
# for `make install`.
.PHONY: all build help check test sanitize demo bench install package prerequisites \
	test-prerequisites clean

all: build
	@echo "The programs are in build/bin: $$(cd build/bin && ls | tr '\n' ' ')"

help:
	@echo "make            build the programs into build/bin (the same as make build)"
	@echo "make check      rebuild what changed and run every test (build-check/, kept)"
	@echo "make test       build everything from nothing and run every test (build-test/)"
	@echo "make sanitize   the tests on a build with the address and undefined-behaviour"
	@echo "                sanitizers (build-sanitize/)"
	@echo "make demo       run the suite on the bundled examples, results in demo-out/"
	@echo "make bench      build and run the benchmarks (build-bench/)"
	@echo "make install    install into PREFIX (now $(PREFIX)); DESTDIR stages it"
	@echo "make package    build the Debian package (build-package/)"
	@echo "make clean      remove every build folder and demo-out/"
	@echo "make help       this list"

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

# Quick loop for development: the build folder is kept, so only what changed
# is rebuilt.
check: test-prerequisites
	@test -f build-check/CMakeCache.txt || cmake -S . -B build-check -DCMAKE_BUILD_TYPE=Release
	cmake --build build-check -j$(JOBS)
	cd build-check && ctest --output-on-failure -j$(JOBS)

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
	@command -v gnuplot >/dev/null 2>&1 || { echo "gnuplot (Dat2Svg's reference) is missing: install the package gnuplot-nox"; exit 1; }
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=ON >/dev/null
	@cmake --build build-bench -j$(JOBS)
	@bash bench/run.sh build-bench

# Through the install rules of CMakeLists.txt, as `cmake --install` does.
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# A .deb of the same install tree under /usr, from a build folder of its own.
package: prerequisites
	@command -v dpkg-deb >/dev/null 2>&1 || { echo "dpkg-deb is missing: install the package dpkg"; exit 1; }
	@test -f build-package/CMakeCache.txt || cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF >/dev/null
	cmake --build build-package -j$(JOBS)
	cd build-package && cpack -G DEB
	@echo "The package: $$(ls build-package/*.deb)"

clean:
	rm -rf build build-test build-check build-sanitize build-bench build-package demo-out
