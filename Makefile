# The two commands of the README. Everything else is plain CMake.
BUILD      ?= build/release
ASAN_BUILD ?= build/asan
FUZZ_BUILD ?= build/fuzz
FUZZ_TIME  ?= 600
FUZZ_TARGETS ?=
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
ifdef CI
CMAKE_FLAGS += -DBINGO_WERROR=ON
endif

# `make run` configures the program alone: no tests, benchmarks, fuzzers or package, so that
# it needs only the packages of `scripts/install-deps run`.
RUN_CONFIG  = -DBINGO_TESTS=OFF -DBINGO_BENCH=OFF -DBINGO_FUZZ=OFF -DBINGO_DIST=OFF
FULL_CONFIG = -DBINGO_TESTS=ON -DBINGO_BENCH=ON -DBINGO_DIST=ON

.PHONY: run test build deps run-deps clean bench fuzz fuzz-build package print-run-config

deps:
	@scripts/install-deps test

run-deps:
	@scripts/install-deps run

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(FULL_CONFIG) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# Only the program.
run: run-deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(RUN_CONFIG) $(CMAKE_FLAGS)
	cmake --build $(BUILD) --target bingo -j $(JOBS)
	$(BUILD)/app/bingo

# For the test that configures as `make run` does.
print-run-config:
	@echo $(RUN_CONFIG)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBINGO_SANITIZE=ON -DBINGO_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz-build
	FUZZ_JOBS=$(JOBS) scripts/fuzz $(FUZZ_BUILD) 20

# The libFuzzer targets, in a clang tree of their own.
fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBINGO_FUZZ=ON -DBINGO_BENCH=OFF \
		-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)

# A longer run, FUZZ_TIME seconds for each target (all, or those named in FUZZ_TARGETS), on
# corpora kept in $(FUZZ_BUILD)/corpus from run to run.
fuzz: fuzz-build
	FUZZ_JOBS=$(JOBS) scripts/fuzz --keep $(FUZZ_BUILD) $(FUZZ_TIME) $(FUZZ_TARGETS)

# The Debian package of the release build, in $(BUILD) (bingo_VERSION_ARCH.deb).
package: build
	cmake --build $(BUILD) --target package

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
