# The two everyday commands: `make run` (builds and runs only the client) and `make test` (builds
# everything and runs the tests). Both install what is missing first.
SAN ?= 0
BUILD_TYPE ?= RelWithDebInfo
ifeq ($(SAN),1)
BUILD ?= build-san
else ifeq ($(SAN),thread)
BUILD ?= build-tsan
else
BUILD ?= build
endif
# The test programs the thread sanitizer checks: the layers where threads meet.
TSAN_TESTS ?= engine core proto net
TSAN_OPTIONS_RUN ?= halt_on_error=1 second_deadlock_stack=1
CMAKE_SAN_FLAGS = -DQUOR_SANITIZE=$(if $(filter 1,$(SAN)),ON,OFF) -DQUOR_SANITIZE_THREAD=$(if $(filter thread,$(SAN)),ON,OFF)
FUZZ_LONG_SECONDS ?= 600
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
# The plain build's files take at most about 600 MiB to compile (1 GiB a job leaves room for the
# links); the sanitizer builds' up to 1.5 GiB.
JOBS ?= $(shell bash scripts/jobs $(if $(filter 0,$(SAN)),1048576))
RUN_DATA ?= $(BUILD)/run-data
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 5
# make run's debug-log level: 1 leaves out the per-frame lines of levels 2 and 3 (RUN_LOG_LEVEL=3
# prints every line).
RUN_LOG_LEVEL ?= 1

.PHONY: all deps configure build run test bench fuzz fuzz-smoke fuzz-long clean format format-check

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_SAN_FLAGS)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_SAN_FLAGS)

ifeq ($(SAN),thread)
build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(addprefix test_,$(TSAN_TESTS)) quor_bundles
else
build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)
endif

# The client and what it reads at run time (its bundles and the table databases), nothing else.
RUN_TARGETS := quor quor_bundles quor_table_dbs

# Each run starts from an emptied data folder, so that the same seed plays the same lines.
run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	rm -rf -- "$(RUN_DATA)"
	$(BUILD)/app/quor --offline --autoplay --runs 3 --seed 7 --log-level $(RUN_LOG_LEVEL) --data-dir $(RUN_DATA)

ifeq ($(SAN),thread)
# The thread sanitizer's run: the engine, core, proto and net test programs, from the source dir.
test: build
	@for t in $(TSAN_TESTS); do echo "== test_$$t (thread sanitizer)"; \
	  TSAN_OPTIONS="$(TSAN_OPTIONS_RUN)" QUOR_BINARY_DIR=$(CURDIR)/$(BUILD) $(BUILD)/tests/test_$$t --gtest_brief=1 || exit 1; done
else
test: build format-check
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300
	@$(MAKE) --no-print-directory fuzz-smoke
endif

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# libFuzzer targets are built with clang in a build tree of their own.
fuzz: deps
	@if [ -f fuzz/CMakeLists.txt ]; then \
	  CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null && \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS); fi

# A target's dictionary of format keywords, when it has one (fuzz/dicts/<target>.dict).
fuzz_dict = $$( [ -f fuzz/dicts/$(1).dict ] && echo -dict=fuzz/dicts/$(1).dict )

# Crash files go under the fuzz build folder, never into the working tree.
fuzz-smoke: fuzz
	@if [ -f fuzz/CMakeLists.txt ]; then \
	  for f in $(FUZZ_BUILD)/fuzz_*; do [ -x "$$f" ] || continue; \
	    echo "fuzz: $$f for $(FUZZ_SECONDS) s"; \
	    n=$$(basename $$f); \
	    "$$f" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 -artifact_prefix=$(FUZZ_BUILD)/$$n- $(call fuzz_dict,$$n) \
	      $(FUZZ_BUILD)/corpus-$$n $$(ls -d fuzz/seeds/$$n 2>/dev/null) >/dev/null 2>$(FUZZ_BUILD)/$$n.log \
	      || { tail -n 40 $(FUZZ_BUILD)/$$n.log; exit 1; }; \
	  done; fi

# Every target at once for FUZZ_LONG_SECONDS each (not part of make test); then each target's
# executions, coverage and features. A target that finds a fault shows its log and fails the run.
fuzz-long: fuzz
	@for f in $(FUZZ_BUILD)/fuzz_*; do [ -x "$$f" ] || continue; n=$$(basename $$f); \
	  ( "$$f" -max_total_time=$(FUZZ_LONG_SECONDS) -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/$$n- $(call fuzz_dict,$$n) \
	      $(FUZZ_BUILD)/corpus-$$n $$(ls -d fuzz/seeds/$$n 2>/dev/null) >$(FUZZ_BUILD)/$$n.long.log 2>&1; echo $$? >$(FUZZ_BUILD)/$$n.long.rc ) & \
	done; wait; \
	status=0; printf '%-22s %12s %8s %8s %s\n' target executions cov ft result; \
	for f in $(FUZZ_BUILD)/fuzz_*; do [ -x "$$f" ] || continue; n=$$(basename $$f); log=$(FUZZ_BUILD)/$$n.long.log; \
	  execs=$$(grep -o 'stat::number_of_executed_units: *[0-9]*' $$log | grep -o '[0-9]*$$'); \
	  cov=$$(grep -o 'cov: [0-9]*' $$log | tail -n 1 | grep -o '[0-9]*'); \
	  ft=$$(grep -o 'ft: [0-9]*' $$log | tail -n 1 | grep -o '[0-9]*'); \
	  rc=$$(cat $(FUZZ_BUILD)/$$n.long.rc); \
	  printf '%-22s %12s %8s %8s %s\n' $$n "$$execs" "$$cov" "$$ft" $$( [ "$$rc" = 0 ] && echo ok || echo FAILED ); \
	  [ "$$rc" = 0 ] || { tail -n 40 $$log; status=1; }; \
	done; exit $$status

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails, naming the files, when a tracked source file is not formatted as .clang-format says.
format-check: deps
	@bad=$$(git ls-files '*.cpp' '*.h' | while read f; do clang-format "$$f" | cmp -s - "$$f" || echo "$$f"; done); \
	  if [ -n "$$bad" ]; then echo "format-check: not formatted (run make format):"; echo "$$bad"; exit 1; fi

clean:
	rm -rf build build-san build-tsan $(FUZZ_BUILD)
