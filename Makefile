# The two everyday commands: `make run` (builds and runs only the client) and `make test` (builds
# everything and runs the tests). Both install what is missing first.
SAN ?= 0
BUILD_TYPE ?= RelWithDebInfo
ifeq ($(SAN),1)
BUILD ?= build-san
else
BUILD ?= build
endif
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
JOBS ?= $(shell bash scripts/jobs)
RUN_DATA ?= $(BUILD)/run-data
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 5

.PHONY: all deps configure build run test bench fuzz fuzz-smoke clean format format-check

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DQUOR_SANITIZE=$(if $(filter 1,$(SAN)),ON,OFF)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DQUOR_SANITIZE=$(if $(filter 1,$(SAN)),ON,OFF)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The client and what it reads at run time (its bundles and the table databases), nothing else.
RUN_TARGETS := quor quor_bundles quor_table_dbs

run: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(RUN_TARGETS)
	$(BUILD)/app/quor --offline --seconds 3 --data-dir $(RUN_DATA)

test: build format-check
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300
	@$(MAKE) --no-print-directory fuzz-smoke

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# libFuzzer targets are built with clang in a build tree of their own.
fuzz: deps
	@if [ -f fuzz/CMakeLists.txt ]; then \
	  CC=clang CXX=clang++ cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && \
	  cmake --build $(FUZZ_BUILD) -j $(JOBS); fi

fuzz-smoke: fuzz
	@if [ -f fuzz/CMakeLists.txt ]; then \
	  for f in $(FUZZ_BUILD)/fuzz_*; do [ -x "$$f" ] || continue; \
	    echo "fuzz: $$f for $(FUZZ_SECONDS) s"; \
	    "$$f" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 $(FUZZ_BUILD)/corpus-$$(basename $$f) >/dev/null 2>$(FUZZ_BUILD)/$$(basename $$f).log \
	      || { tail -n 40 $(FUZZ_BUILD)/$$(basename $$f).log; exit 1; }; \
	  done; fi

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails, naming the files, when a tracked source file is not formatted as .clang-format says.
format-check: deps
	@bad=$$(git ls-files '*.cpp' '*.h' | while read f; do clang-format "$$f" | cmp -s - "$$f" || echo "$$f"; done); \
	  if [ -n "$$bad" ]; then echo "format-check: not formatted (run make format):"; echo "$$bad"; exit 1; fi

clean:
	rm -rf build build-san $(FUZZ_BUILD)
