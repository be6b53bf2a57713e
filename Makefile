# The project's commands. `make test` works from a fresh clone on a fresh machine.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RELEASE_DIR := build/release
TSAN_DIR := build/tsan
CMAKE_COMMON := -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: test deps configure-test build-test run release bench tsan format format-check check-layers clean

deps:
	@bash tools/install-deps

# The test build uses Clang: it compiles our sanitizer-instrumented code in half the time GCC takes.
# The Release build stays with GCC and compiles each file alone (no precompiled headers).
TEST_COMPILERS := -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16

$(TEST_DIR)/build.ninja:
	cmake -S . -B $(TEST_DIR) $(CMAKE_COMMON) $(TEST_COMPILERS) -DCMAKE_BUILD_TYPE=Debug -DLACQUER_SANITIZE=ON -DLACQUER_TESTS=ON

configure-test: deps $(TEST_DIR)/build.ninja

build-test: configure-test
	cmake --build $(TEST_DIR) -j $(JOBS)

# One process per test suite; ctest prints each failing suite's output (the failed tests with file
# and line), then test-summary counts the tests that passed and failed.
test: build-test
	@rm -rf $(TEST_DIR)/test-results && mkdir -p $(TEST_DIR)/test-results
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS); status=$$?; \
	  cd $(CURDIR) && bash tools/test-summary $(TEST_DIR) && exit $$status

$(RELEASE_DIR)/build.ninja:
	cmake -S . -B $(RELEASE_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Release -DLACQUER_WERROR=OFF -DLACQUER_TESTS=OFF -DLACQUER_BENCH=ON

# The application on the desktop against the development service (tools/run-app): with a display
# its window; without one the tour's screenshots in out/tour/, then the main job, the try-on on
# the sample photos, results in out/.
RUN_TARGETS := lacquer-tryon lacquer-app $(if $(wildcard tools/devservice/main.cpp),lacquer-devservice)
run: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target $(RUN_TARGETS)
	@bash tools/run-app $(RELEASE_DIR)

release: deps $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

bench: release
	@for b in $(RELEASE_DIR)/bench/bench_*; do echo "== $$b"; $$b; done

$(TSAN_DIR)/build.ninja:
	cmake -S . -B $(TSAN_DIR) $(CMAKE_COMMON) -DCMAKE_BUILD_TYPE=Debug -DLACQUER_TSAN=ON -DLACQUER_TESTS=ON

tsan: deps $(TSAN_DIR)/build.ninja
	cmake --build $(TSAN_DIR) -j $(JOBS)
	cd $(TSAN_DIR) && ctest --output-on-failure -j $(JOBS)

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
