# Front door: `make play` runs the game, `make test` runs every test.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: play test test-asan build debug bench bootstrap clean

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

clean:
	rm -rf build
