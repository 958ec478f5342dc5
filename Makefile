# Stampel: the two commands of the quick start, and a few more.
#   make run    installs what the program needs, builds it alone, starts it
#   make test   installs the rest, builds everything, runs every test
#   make test SANITIZE=1   the same with AddressSanitizer and UBSan
#   make bench  benchmarks, each figure beside its target
#   make fuzz   the fuzz targets, FUZZ_SECONDS each (60)
#   make package   a Debian package in build/
#   make test-windows   the core and its tests cross-built for Windows, run under Wine
#   make format   applies .clang-format to the C++ sources; make format-check fails on a difference

SANITIZE ?= 0
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-sanitize
CMAKE_FLAGS += -DSTAMPEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
else
BUILD_DIR ?= build
endif

ifeq ($(CI),true)
CMAKE_FLAGS += -DSTAMPEL_WERROR=ON
endif

.PHONY: all deps run-deps configure build run test test-windows package bench fuzz clean format format-check

all: build

deps:
	@bash scripts/install-deps.sh all

run-deps:
	@bash scripts/install-deps.sh run

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DSTAMPEL_BUILD_TESTS=ON $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The program alone: a first configuration leaves the test suite out (it needs
# GoogleTest); one that make test made keeps it, and only the program is built.
RUN_FLAGS = $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DSTAMPEL_BUILD_TESTS=OFF)

run: run-deps
	@cmake -S . -B $(BUILD_DIR) $(RUN_FLAGS) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) --target stampel -j $(JOBS)
	./$(BUILD_DIR)/stampel

test: build
	cd $(BUILD_DIR) && LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

# make test-windows: the Qt-free core and its GoogleTest programs built with
# MinGW-w64 in build-windows and run under Wine there, in a Wine prefix of its own.
WINDOWS_DIR ?= build-windows
WINDOWS_FLAGS = -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-w64-x86_64.cmake -DSTAMPEL_CORE_ONLY=ON
ifeq ($(CI),true)
WINDOWS_FLAGS += -DSTAMPEL_WERROR=ON
endif

test-windows:
	@bash scripts/install-deps.sh windows
	@cmake -S . -B $(WINDOWS_DIR) $(WINDOWS_FLAGS) >/dev/null
	@cmake --build $(WINDOWS_DIR) -j $(JOBS)
	cd $(WINDOWS_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS)

BENCH_DIR ?= build-bench
# The program the "Before" column measures: the same benchmarks built against
# this revision in $(BENCH_DIR)-before (BEFORE= leaves the column out).
BEFORE ?= 4939735

# Benchmarks: a Release build without tests; every figure printed beside its target.
bench: deps
	@cmake -S . -B $(BENCH_DIR) -DSTAMPEL_BUILD_BENCH=ON -DSTAMPEL_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BENCH_DIR) --target bench_all -j $(JOBS)
	@$(if $(BEFORE),JOBS=$(JOBS) bash bench/build_before.sh $(BEFORE) $(BENCH_DIR)-before >/dev/null)
	@python3 bench/run_benchmarks.py --build $(BENCH_DIR) --stampel $(BENCH_DIR)/stampel \
		$(if $(BEFORE),--before $(BENCH_DIR)-before/build)

# make fuzz: the libFuzzer targets, built with clang in build-fuzz, each run FUZZ_SECONDS
FUZZ_SECONDS ?= 60

fuzz: deps
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh

package: build
	@cmake --build $(BUILD_DIR) --target package

# Build folders only: the sessions of the program built here live in the
# per-user data folder (~/.local/share/Stampel), never in a build folder.
clean:
	rm -rf build build-sanitize build-bench build-bench-before build-fuzz build-windows

# Every C++ file of ours in the layout of .clang-format.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

format:
	@clang-format -i $(FORMAT_FILES)

format-check:
	@bash scripts/install-deps.sh format
	@clang-format --dry-run -Werror $(FORMAT_FILES)
