# Stampel: the two commands of the quick start, and a few more.
#   make run    installs what the program needs, builds it alone, starts it
#   make test   installs the rest, builds everything, runs every test
#   make test SANITIZE=1   the same with AddressSanitizer and UBSan
#   make bench  benchmarks, each figure beside its target
#   make fuzz   the fuzz targets, FUZZ_SECONDS each (60)
#   make package   a Debian package in build/
#   make test-windows   the program and its tests cross-built for Windows, run under Wine
#   make windows-package   stampel-<version>-win64.zip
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

.PHONY: all deps run-deps configure build run test test-windows test-windows-core windows-configure \
        windows-build windows-package package bench fuzz clean format format-check

all: build

deps:
	@bash scripts/install-deps.sh all

run-deps:
	@bash scripts/install-deps.sh run

# The benchmarks are built with the tests (not run): a change that breaks
# them fails the build, not a later make bench.
configure: deps
	@cmake -S . -B $(BUILD_DIR) -DSTAMPEL_BUILD_TESTS=ON -DSTAMPEL_BUILD_BENCH=ON $(CMAKE_FLAGS) >/dev/null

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

# make test-windows: the whole program and its tests cross-built for 64-bit
# Windows with MinGW-w64 in build-windows, against a Qt for Windows that
# scripts/qt-windows.sh builds once from Debian's own source package (about
# 35 minutes on 2 cores) and keeps outside the clone, then run under Wine: the
# core's and the windows' tests, and stampel.exe from the outside on an X
# server of its own. The Linux program is built first: the end-to-end test has
# it read the settings files the Windows program writes, and write one for it.
WINDOWS_DIR ?= build-windows
WINDOWS_FLAGS = -DCMAKE_BUILD_TYPE=Release -DSTAMPEL_LINUX_PROGRAM=$(CURDIR)/$(BUILD_DIR)/stampel
ifeq ($(CI),true)
WINDOWS_FLAGS += -DSTAMPEL_WERROR=ON
endif
WINDOWS_TOOLCHAIN = $(CURDIR)/cmake/mingw-w64-x86_64.cmake

# Configures build-windows with Qt's toolchain file, which loads ours; a
# folder configured against another Qt (an older recipe) is made anew.
windows-configure:
	@bash scripts/install-deps.sh windows
	@qt="$$(bash scripts/qt-windows.sh)" && toolchain="$$qt/lib/cmake/Qt6/qt.toolchain.cmake" && \
	  if [ -f $(WINDOWS_DIR)/CMakeCache.txt ] && \
	     ! grep -q "^CMAKE_TOOLCHAIN_FILE:[A-Z]*=$$toolchain$$" $(WINDOWS_DIR)/CMakeCache.txt; then \
	    rm -rf $(WINDOWS_DIR); fi && \
	  cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE="$$toolchain" \
	    -DQT_CHAINLOAD_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) $(WINDOWS_FLAGS) >/dev/null

windows-build: windows-configure
	@cmake --build $(WINDOWS_DIR) -j $(JOBS)

test-windows: build windows-build
	cd $(WINDOWS_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# make windows-package: stampel-<version>-win64.zip in build-windows: the
# program, its help pages and a README for Windows.
windows-package: windows-build
	@bash scripts/windows-package.sh $(WINDOWS_DIR) $(CURDIR)

# make test-windows-core: the Qt-free core and its tests alone, without Qt for
# Windows (STAMPEL_CORE_ONLY), in build-windows-core.
WINDOWS_CORE_DIR ?= build-windows-core
test-windows-core:
	@bash scripts/install-deps.sh windows
	@cmake -S . -B $(WINDOWS_CORE_DIR) -DCMAKE_TOOLCHAIN_FILE=$(WINDOWS_TOOLCHAIN) -DSTAMPEL_CORE_ONLY=ON \
	  $(if $(filter true,$(CI)),-DSTAMPEL_WERROR=ON) >/dev/null
	@cmake --build $(WINDOWS_CORE_DIR) -j $(JOBS)
	cd $(WINDOWS_CORE_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS)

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
# per-user data folder (~/.local/share/Stampel), never in a build folder; Qt
# for Windows stays in its cache (scripts/qt-windows.sh --path names it).
clean:
	rm -rf build build-sanitize build-bench build-bench-before build-fuzz build-windows build-windows-core

# Every C++ file of ours in the layout of .clang-format.
FORMAT_FILES = $(shell git ls-files '*.cpp' '*.h' 2>/dev/null)

format:
	@clang-format -i $(FORMAT_FILES)

format-check:
	@bash scripts/install-deps.sh format
	@clang-format --dry-run -Werror $(FORMAT_FILES)
