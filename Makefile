# The project's commands. `make test` works from a fresh clone on a fresh machine.
JOBS ?= $(shell nproc)
# Test suites wait for their services, clocks and threads as much as they compute: twice as many as
# the cores keep the cores busy.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
TEST_DIR := build/test
RELEASE_DIR := build/release
TSAN_DIR := build/tsan
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGET ?=
CMAKE_COMMON := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: test deps fuzz fuzz-build configure-test build-test run readme-pictures release bench tsan tsan-threaded format format-check check-layers clean

deps:
	@bash tools/install-deps

# Every build uses Clang 16: it compiles our sanitizer-instrumented code in half the time GCC takes,
# and the Release build at -O3 in three fifths (1,235 CPU-s for the application's library against
# GCC 12's 2,103). GCC reads every source a landing changes, on its own (tools/check-alone in CI).
CLANG := -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16

$(TEST_DIR)/build.ninja:
	cmake -S . -B $(TEST_DIR) $(CMAKE_COMMON) $(CLANG) -DCMAKE_BUILD_TYPE=Debug -DLACQUER_SANITIZE=ON -DLACQUER_TESTS=ON

configure-test: deps $(TEST_DIR)/build.ninja

build-test: configure-test
	cmake --build $(TEST_DIR) -j $(JOBS)

# One process per test suite; ctest prints each failing suite's output (the failed tests with file
# and line), then test-summary counts the tests that passed and failed.
test: build-test
	@rm -rf $(TEST_DIR)/test-results && mkdir -p $(TEST_DIR)/test-results
	cd $(TEST_DIR) && ctest --output-on-failure -j $(TEST_JOBS); status=$$?; \
	  cd $(CURDIR) && bash tools/test-summary $(TEST_DIR) && exit $$status

$(RELEASE_DIR)/build.ninja:
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_COMMON) $(CLANG) -DCMAKE_BUILD_TYPE=Release -DLACQUER_WERROR=OFF -DLACQUER_TESTS=OFF -DLACQUER_BENCH=ON

# The application on the desktop against the development service (tools/run-app): with a display
# its window; without one the tour's screenshots in out/tour/, then the main job, the try-on on
# the sample photos, results in out/.
RUN_TARGETS := lacquer-tryon lacquer-app $(if $(wildcard tools/devservice/main.cpp),lacquer-devservice)
# ARGS go to the application's window (e.g. ARGS="--camera resources/samples").
run: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target $(RUN_TARGETS)
	@bash tools/run-app $(RELEASE_DIR) $(ARGS)

# The README's pictures (docs/) made again from what `make run` writes without a display (the try-on's
# picture of a sample asked for as a PNG): out/<picture>.png becomes docs/<name>.png (screens at half
# their size) for each <picture>:<name>.
README_PICTURES := tour/03-pictures:tour-pictures tour/09-post:tour-post tour/10-tryon-camera:tour-tryon \
  hand-002-tryon:tryon-hand-002
readme-pictures: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target $(RUN_TARGETS)
	@env -u DISPLAY -u WAYLAND_DISPLAY bash tools/run-app $(RELEASE_DIR)
	@$(RELEASE_DIR)/tools/lacquer-tryon --format png --out out resources/samples/hand-002.jpg
	@python3 tools/readme-pictures out docs $(README_PICTURES)

release: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

bench: release
	@for b in $(RELEASE_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

$(TSAN_DIR)/build.ninja:
	cmake -S . -B $(TSAN_DIR) $(CMAKE_COMMON) $(CLANG) -DCMAKE_BUILD_TYPE=Debug -DLACQUER_TSAN=ON -DLACQUER_TESTS=ON

tsan: deps $(TSAN_DIR)/build.ninja
	cmake --build $(TSAN_DIR) -j $(JOBS)
	cd $(TSAN_DIR) && ctest --output-on-failure -j $(JOBS)

# CI's share of `make tsan`: only the suites whose code runs on more than one thread (the run loop
# and queues, the loopback service, the HTTP client and image downloader, capture, the GL thread
# under the try-on renderer, the try-on frame loop and camera, the development service, the
# messaging kit's receive thread), and only the programs that hold them. The try-on screens'
# suites, minutes each under ThreadSanitizer, run in `make tsan`. Each suite of the development
# service takes two of ctest's slots (its service's threads beside its clients').
TSAN_THREADED_TARGETS := test_kit test_lq test_tryon test_devservice test_chat
TSAN_THREADED_TESTS := ^(test_kit\.(RunLoop|Queue|Timer|Singleton|Loopback.*|Capture.*|CodeReading.*|CodeScannerCore)|test_lq\.(HTTPClient|DownloadProgressTest|FormWriter|WebImage|ImageCacheStore|ImagePipeline)|test_tryon\.(TryOnFrameLoop|TryonRendererTest|CameraControllerTest)|test_devservice\..*|test_chat\.ChatReceiveThread)$$
tsan-threaded: deps $(TSAN_DIR)/build.ninja
	cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_THREADED_TARGETS)
	cd $(TSAN_DIR) && ctest --output-on-failure --no-tests=error -j $(TEST_JOBS) -R '$(TSAN_THREADED_TESTS)'

# The fuzz targets (fuzz/): libFuzzer programs built with Clang, each run for FUZZ_SECONDS (FUZZ_TARGET
# picks one); findings land in fuzz/findings/<target>/, the corpus is merged into fuzz/corpus/<target>/.
$(FUZZ_DIR)/build.ninja:
	cmake -S . -B $(FUZZ_DIR) $(CMAKE_COMMON) $(CLANG) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DLACQUER_FUZZ=ON -DLACQUER_TESTS=OFF

fuzz-build:
	@bash tools/install-deps fuzz
	@$(MAKE) --no-print-directory $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_all

fuzz: fuzz-build
	bash tools/fuzz-run $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_TARGET)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

# Fails, naming each file, when a file is not as `make format` leaves it.
format-check:
	@git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run -Werror

# Fails, naming each file:line, when an area includes a layer it may not see.
check-layers:
	@python3 tools/check-layers

clean:
	rm -rf build out
