# Front door: `make play` runs the game, `make test` runs every test.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: play test test-asan build debug bench fuzz balance bootstrap clean music web serve-web

bootstrap:
	@scripts/bootstrap

build: bootstrap
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

debug: bootstrap
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)

play: build
	build/release/cribsheet $(ARGS)

test: build
	ctest --preset release -j $(JOBS)

# The sanitizer run is separate so a developer can run the fast suite alone; CI runs both.
test-asan: bootstrap
	cmake --preset asan-ubsan
	cmake --build --preset asan-ubsan -j $(JOBS)
	ctest --preset asan-ubsan -j $(JOBS)

bench: build
	build/release/bench/cribsheet_bench

# Composes the music loop again into the shipped file (the same bytes on every run).
music: build
	build/release/tools/make_music assets/Sound/BGM/bgm.ogg

# Each libFuzzer target in turn for FUZZ_SECONDS, starting from its seeds in fuzz/corpus/<name>.
# What it learns goes to build/fuzz/corpus/<name>, crashes to build/fuzz/findings/<name>: the
# repository only changes when someone copies a reproducer into fuzz/corpus by hand.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= csv settings app_record stored_values currency time_reply stage_data
fuzz: bootstrap
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p build/fuzz/corpus/$$t build/fuzz/findings/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  build/fuzz/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=build/fuzz/findings/$$t/ build/fuzz/corpus/$$t fuzz/corpus/$$t || exit 1; \
	done

# The bot over a grid of styles, headless; the page with its plots and table lands in build/balance.
BALANCE_STAGES ?= 100
balance: build
	/usr/bin/python3 tools/balance.py --binary build/release/cribsheet --out build/balance --stages $(BALANCE_STAGES)

# The browser build: build/web holds the page, the program and its packed assets. The libraries
# come from Debian's source packages, built once into the user's cache (scripts/web-deps).
WEB_PORT ?= 8000
web:
	@scripts/bootstrap --web
	JOBS=$(JOBS) scripts/web-deps
	cmake --preset web
	cmake --build --preset web -j $(JOBS)

# Serves the page on this machine only; open the address it prints.
serve-web: web
	@echo "serve-web: http://127.0.0.1:$(WEB_PORT)/"
	/usr/bin/python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

clean:
	rm -rf build
