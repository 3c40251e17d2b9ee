# The two commands of the README:
#   make play   install what is missing, build, make the content, start the game
#   make test   install what is missing, build, run every test
BUILD ?= build
SAN_BUILD ?= build-san
JOBS ?= $(shell nproc)

.PHONY: play test deps build content sanitize-test bench format clean

play: deps build
	cd $(BUILD)/content && ../pelune

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: $(BUILD)/build.ninja
	@out=$$(cmake --build $(BUILD) -j $(JOBS) 2>&1) || { echo "$$out"; exit 1; }; \
	  echo "$$out" | grep -v -e '^ninja: no work to do' -e '^\[' || true
	@test -x $(BUILD)/pelune

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize-test: deps
	@cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELUNE_SANITIZE=ON -DPELUNE_BUILD_BENCH=OFF >/dev/null
	@ASAN_OPTIONS=detect_leaks=0 cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: deps build
	$(BUILD)/pelune_bench

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD)
