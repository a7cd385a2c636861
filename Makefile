# Quick start: `make` builds the programs into build/bin, `make demo` runs the
# suite on the bundled examples, `make test` builds everything from nothing and
# runs every test, `make install` and `make package` deliver it. `make help`
# lists every target.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DESTDIR ?=
# STRICT=ON builds the tests with the strict warning set, every warning an
# error (CI does: see .ci/run).
STRICT ?= OFF
# How long `make fuzz` runs each fuzz target, in seconds.
FUZZ_SECONDS ?= 60
# LABEL=common runs only the tests of that ctest label (a folder of tests/:
# common, programs, delivery; or a program folder: dat2svg, picture, ...).
LABEL ?=
CTEST_LABEL = $(if $(LABEL),-L '^$(LABEL)$$')

# Every target is a command, never a file: the folder install/ must not stand
# for `make install`.
.PHONY: all build help check test sanitize fuzz demo bench install uninstall package format format-check \
	tidy prerequisites test-prerequisites clean

all: build
	@echo "The programs are in build/bin: $$(cd build/bin && ls | tr '\n' ' ')"

help:
	@echo "make            build the programs into build/bin (the same as make build)"
	@echo "make check      rebuild what changed and run every test (build-check/, kept);"
	@echo "                LABEL=common (or programs, delivery, dat2svg, ...) runs one label"
	@echo "make test       build everything from nothing and run every test (build-test/)"
	@echo "make sanitize   the tests on a build with the address and undefined-behaviour"
	@echo "                sanitizers (build-sanitize/)"
	@echo "make fuzz       build the fuzz targets with clang (build-fuzz/) and run each for"
	@echo "                FUZZ_SECONDS (now $(FUZZ_SECONDS)); FUZZ_TARGETS=\"a b\" runs only those"
	@echo "make demo       run the suite on the bundled examples, results in demo-out/"
	@echo "make bench      build and run the benchmarks (build-bench/)"
	@echo "make install    install into PREFIX (now $(PREFIX)); DESTDIR stages it"
	@echo "make uninstall  remove what make install put (the same PREFIX and DESTDIR)"
	@echo "make package    build the Debian package (build-package/), hardened and stripped"
	@echo "make format     format every C++ file with .clang-format"
	@echo "make format-check  fail on any C++ file clang-format would change"
	@echo "make tidy       the checks of .clang-tidy on every source file (build-tidy/)"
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
	cd build-check && ctest --output-on-failure -j$(JOBS) $(CTEST_LABEL)

test: test-prerequisites
	rm -rf build-test
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Release -DSTRICT=$(STRICT)
	cmake --build build-test -j$(JOBS)
	cd build-test && ctest --output-on-failure -j$(JOBS)

# The same tests on a build with the address and undefined-behaviour sanitizers.
sanitize: test-prerequisites
	rm -rf build-sanitize
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DSTRICT=$(STRICT)
	cmake --build build-sanitize -j$(JOBS)
	cd build-sanitize && ctest --output-on-failure -j$(JOBS)

# The fuzz targets of fuzz/, built with clang, its fuzzer and the address and
# undefined-behaviour sanitizers (the quad-precision header comes from g++, as
# for tidy), each run for FUZZ_SECONDS; any finding fails (fuzz/run.sh).
fuzz: prerequisites
	@command -v clang++ >/dev/null 2>&1 || { echo "clang++ is missing: install the package clang"; exit 1; }
	@test -n "$$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a | grep /)" || \
	  { echo "libFuzzer is missing: install the package libclang-rt-14-dev"; exit 1; }
	@test -f build-fuzz/CMakeCache.txt || cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTS=OFF -DBUILD_FUZZERS=ON \
	  "-DCMAKE_CXX_FLAGS=-idirafter $(shell g++ -print-file-name=include 2>/dev/null) -fconstexpr-steps=100000000" >/dev/null
	cmake --build build-fuzz -j$(JOBS) --target fuzzers
	bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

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

# Removes exactly what `make install` with the same PREFIX and DESTDIR put.
uninstall: build
	DESTDIR="$(DESTDIR)" cmake -DBUILD="$(CURDIR)/build" -DPREFIX="$(PREFIX)" -P packaging/uninstall.cmake

# A .deb of the same install tree under /usr, from a build folder of its own.
package: prerequisites
	@command -v dpkg-deb >/dev/null 2>&1 || { echo "dpkg-deb is missing: install the package dpkg"; exit 1; }
	@test -f build-package/CMakeCache.txt || cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTS=OFF -DHARDEN=ON >/dev/null
	cmake --build build-package -j$(JOBS)
	cd build-package && cpack -G DEB
	@echo "The package: $$(ls build-package/*.deb)"

# The C++ files git knows of (tracked, or new and not ignored).
CXX_FILES = git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' '*.hpp' | xargs -0 -r ls -d 2>/dev/null

# Formats every C++ file in place with .clang-format (clang-format 14).
format:
	@command -v clang-format >/dev/null 2>&1 || { echo "clang-format is missing: install the package clang-format"; exit 1; }
	@$(CXX_FILES) | xargs -r clang-format -i

# Fails on any C++ file that clang-format would change.
format-check:
	@command -v clang-format >/dev/null 2>&1 || { echo "clang-format is missing: install the package clang-format"; exit 1; }
	@$(CXX_FILES) | xargs -r clang-format --dry-run -Werror

# clang reads the compile commands of the g++ build: g++'s own headers (the
# quad-precision one) come after clang's, and the compile-time tables of the
# real forms need more steps than clang's default.
TIDY_ARGS = --extra-arg=-idirafter$(shell g++ -print-file-name=include 2>/dev/null) \
	--extra-arg=-fconstexpr-steps=100000000

# The checks of .clang-tidy on every source file the build compiles (the
# benchmarks too when Google Benchmark is installed); every finding fails.
tidy: test-prerequisites
	@command -v clang-tidy >/dev/null 2>&1 || { echo "clang-tidy is missing: install the package clang-tidy"; exit 1; }
	@cmake -S . -B build-tidy -DCMAKE_BUILD_TYPE=Debug -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
	  -DBUILD_BENCHMARKS=$$(test -f /usr/include/benchmark/benchmark.h && echo ON || echo OFF) >/dev/null
	@echo "clang-tidy on $$(grep -c '"file"' build-tidy/compile_commands.json) files ..."
	@sed -n 's/^ *"file": "\(.*\)",*$$/\1/p' build-tidy/compile_commands.json | sort -u | \
	  xargs -r -P$(JOBS) -n4 clang-tidy -p build-tidy --quiet $(TIDY_ARGS) 2>/dev/null | tee build-tidy/tidy.log
	@! grep -q 'error:' build-tidy/tidy.log

clean:
	rm -rf build build-test build-check build-sanitize build-bench build-package build-tidy build-fuzz demo-out
