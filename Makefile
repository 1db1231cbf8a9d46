# Ghost Pairs — `make play` starts the game, `make test` builds with sanitizers and runs every test.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_TEST := build/test
BUILD_PLAY := build/release
# The desktop's SDL2 family: `system` links the system's shared libraries (libsdl2-*-dev);
# `lean` builds them static from Debian's sources once (tools/install-desktop-deps): a smaller
# process that loads far fewer libraries (docs/PERFORMANCE.md). `make play DEPS=lean`.
DEPS ?= system
ifeq ($(DEPS),lean)
LEAN_FLAG := --lean
BUILD_PLAY := build/release-lean
BUILD_TEST := build/test-lean
else ifneq ($(DEPS),system)
$(error DEPS is '$(DEPS)': it is either system or lean)
endif

.PHONY: play test bench fuzz soak deps deps-test layering format format-check build-test build-play web deb deb-check clean

# Only what building and playing needs; the test tools come with `make test`.
deps:
	@JOBS=$(JOBS) tools/install-deps play $(LEAN_FLAG) >/dev/null

deps-test:
	@JOBS=$(JOBS) tools/install-deps test $(LEAN_FLAG) >/dev/null

build-play: deps
	cmake -S . -B $(BUILD_PLAY) -DCMAKE_BUILD_TYPE=Release -DGP_TESTS=OFF -DGP_BENCH=OFF -DGP_DEPS=$(DEPS)
	cmake --build $(BUILD_PLAY) -j $(JOBS) --target ghost-pairs

play: build-play
	$(BUILD_PLAY)/ghost-pairs $(ARGS)

build-test: deps-test
	cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DGP_SANITIZE=ON -DGP_WERROR=ON -DGP_BENCH=ON -DGP_DEPS=$(DEPS)
	cmake --build $(BUILD_TEST) -j $(JOBS)

# The layers table (cmake/Layers.txt) as docs/ARCHITECTURE.md shows it, and no include climbing out
# with "../"; the build itself refuses a forbidden include (docs/ARCHITECTURE.md, "Layers").
layering:
	@tools/check-layering

# One format for every C++ file (.clang-format): `make format` applies it, `make test` checks it.
format: deps-test
	@tools/check-format --fix

format-check: deps-test
	@tools/check-format

test: layering format-check build-test
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS)

bench: deps-test
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DGP_TESTS=OFF -DGP_BENCH=ON -DGP_DEPS=$(DEPS)
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench_*; do echo "== $$b"; $$b; done

# Each libFuzzer target (fuzz/*Fuzz.cpp) for FUZZ_SECONDS, one after the other, on a working copy
# of its seed corpus under build/fuzz/run; a crash stops the run and leaves its input there.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := $(patsubst fuzz/%Fuzz.cpp,%,$(wildcard fuzz/*Fuzz.cpp))
fuzz:
	@JOBS=$(JOBS) tools/install-deps fuzz $(LEAN_FLAG) >/dev/null
	cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=Release -DGP_DEPS=$(DEPS) -DGP_FUZZ=ON -DGP_TESTS=OFF -DGP_BENCH=OFF -DGP_WERROR=OFF
	cmake --build build/fuzz -j $(JOBS) --target $(foreach t,$(FUZZ_TARGETS),fuzz_$(shell echo $(t) | tr A-Z a-z))
	@set -e; for t in $(FUZZ_TARGETS); do \
	  t=$$(echo $$t | tr A-Z a-z); run=build/fuzz/run/$$t; \
	  mkdir -p $$run/corpus $$run/artifacts; cp -n fuzz/corpus/$$t/* $$run/corpus/ || true; \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  SDL_AUDIODRIVER=dummy build/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 \
	    -timeout=10 -print_final_stats=1 -artifact_prefix=$$run/artifacts/ $$run/corpus \
	    2> $$run/log || { tail -40 $$run/log; exit 1; }; \
	  grep -E "stat::number_of_executed_units|Done [0-9]+ runs" $$run/log; \
	done

# Hundreds of whole bot games under the sanitizers with resident memory watched, and thousands of
# kill rounds (tools/soak; SOAK_GAMES, SOAK_KILL_ROUNDS and SOAK_MODE change the run).
soak: build-test
	tools/soak $(BUILD_TEST)

# The game in a browser: build/web/ holds index.html, ghost-pairs.js/.wasm/.data and the page's
# files. tools/install-web-deps installs emscripten and cross-builds the libraries once into a
# cache (its last line names the prefix); WEB_DEPS_PREFIX=DIR uses a prefix built before.
BUILD_WEB := build/web-build
web:
	@set -e; export NODE_PATH=/usr/share/nodejs; \
	prefix="$(WEB_DEPS_PREFIX)"; \
	if [ -z "$$prefix" ]; then \
	  [ -x tools/install-web-deps ] || { echo "make web: tools/install-web-deps is missing; give WEB_DEPS_PREFIX=DIR" >&2; exit 1; }; \
	  prefix="$$(tools/install-web-deps | tail -n 1)"; \
	fi; \
	[ -d "$$prefix/lib" ] || { echo "make web: no libraries in '$$prefix'" >&2; exit 1; }; \
	mkdir -p build; \
	emcmake cmake -S . -B $(BUILD_WEB) -DCMAKE_BUILD_TYPE=Release -DGP_WERROR=OFF \
	  -DGP_WEB_DEPS="$$prefix" -DGP_WEB_OUTPUT="$(CURDIR)/build/web" > $(BUILD_WEB).configure.log || \
	  { cat $(BUILD_WEB).configure.log; exit 1; }; \
	cmake --build $(BUILD_WEB) -j $(JOBS) --target ghost-pairs
	@echo "make web: the page is in build/web (tools/serve-web serves it with gzip on 127.0.0.1:8000)"

# The Debian package (debian/), built with debhelper against the system's libraries from a copy
# of the tree in build/deb/src: build/deb/ghost-pairs_VERSION_ARCH.deb. `make deb-check` runs
# lintian on it (errors fail; the README lists the warnings that stay) and plays a headless game
# from the unpacked package (tests/e2e/deb-run).
BUILD_DEB := build/deb
deb:
	@JOBS=$(JOBS) tools/install-deps deb >/dev/null
	rm -rf $(BUILD_DEB) && mkdir -p $(BUILD_DEB)/src
	tar -c --exclude=./build --exclude=./.git --exclude=./.cache . | tar -x -C $(BUILD_DEB)/src
	cd $(BUILD_DEB)/src && DEB_BUILD_OPTIONS="parallel=$(JOBS)" \
	  dpkg-buildpackage -b -us -uc > ../build.log 2>&1 || { tail -40 ../build.log; exit 1; }
	@ls $(BUILD_DEB)/ghost-pairs_*.deb

deb-check: deb
	lintian --fail-on error --info $(BUILD_DEB)/ghost-pairs_*.deb
	tests/e2e/deb-run $(BUILD_DEB)/ghost-pairs_*_$$(dpkg --print-architecture).deb

clean:
	rm -rf build
