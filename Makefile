# Oddboards: `make run` to play, `make test` to check everything.
JOBS ?= $(shell nproc)
BUILD := build/default
BIN := $(BUILD)/oddboards
DATA := run-data
PORT ?= 7777

.PHONY: deps build test run server bench fuzz asan clean

deps:
	bash scripts/install-deps

build: deps
	cmake --preset default >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Starts a local server and, when a display is present, a client window connected to it.
run: build
	@mkdir -p $(DATA)
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  $(BIN) server --port $(PORT) --data $(DATA) & server=$$!; \
	  trap "kill $$server 2>/dev/null" EXIT INT TERM; \
	  sleep 1; \
	  $(BIN) client --host localhost --port $(PORT) --ca $(DATA)/server.crt; \
	else \
	  echo "No display: running the server only (Ctrl-C stops it)."; \
	  $(BIN) server --port $(PORT) --data $(DATA); \
	fi

server: build
	@mkdir -p $(DATA)
	$(BIN) server --port $(PORT) --data $(DATA)

bench: build
	$(BUILD)/oddboards-bench

fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	@for f in build/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  echo "== $$f"; mkdir -p build/fuzz/corpus-$$(basename $$f); \
	  $$f -max_total_time=$${FUZZ_SECONDS:-60} build/fuzz/corpus-$$(basename $$f) || exit 1; \
	done

asan: deps
	cmake --preset asan >/dev/null
	cmake --build build/asan -j $(JOBS)
	cd build/asan && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build
