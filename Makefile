# Ghost Pairs — `make play` starts the game, `make test` builds with sanitizers and runs every test.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD_TEST := build/test
BUILD_PLAY := build/release

.PHONY: play test bench deps layering build-test build-play clean

deps:
	@tools/install-deps

build-play: deps
	cmake -S . -B $(BUILD_PLAY) -DCMAKE_BUILD_TYPE=Release -DGP_TESTS=OFF -DGP_BENCH=OFF
	cmake --build $(BUILD_PLAY) -j $(JOBS) --target ghost-pairs

play: build-play
	$(BUILD_PLAY)/ghost-pairs $(ARGS)

build-test: deps
	cmake -S . -B $(BUILD_TEST) -DCMAKE_BUILD_TYPE=Debug -DGP_SANITIZE=ON -DGP_WERROR=ON -DGP_BENCH=ON
	cmake --build $(BUILD_TEST) -j $(JOBS)

# Include edges between the folders (docs/ARCHITECTURE.md, "Layers").
layering:
	@tools/check-layering

test: layering build-test
	cd $(BUILD_TEST) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DGP_TESTS=OFF -DGP_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
