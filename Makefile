# The commands of the README:
#   make play     install what is missing, build, make the content, start the game
#                 (ARGS="--windowed ..." passes options to the game)
#   make test     install what is missing, build, run every test
#   make install  install the game (PREFIX, default /usr/local; DESTDIR works too)
#   make package  build a Debian package of the game into the build folder
#   make lint-package  the package through lintian: fails on any error or warning
#   make profile  frame-time profile of the golden whole-game replay (table and plot)
#   make windows  cross-build the Windows zip into build-windows/
#   make windows-test  the Windows build's proof under wine
#   make arm64-test  the game cross-built for 64-bit ARM, the golden replay under qemu
#   make web      the browser build into build-web/ (serve it as it is)
#   make web-test the browser build's proof: node and headless Chromium
BUILD ?= build
SAN_BUILD ?= build-san
FUZZ_BUILD ?= build-fuzz
WIN_BUILD ?= build-windows
ARM64_BUILD ?= build-arm64
WEB_BUILD ?= build-web
FUZZ_SECONDS ?= 60
FUZZ_READER_SECONDS ?= 12
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local

.PHONY: play test deps build content sanitize-test fuzz bench format format-check clean install package profile bad-content soak lint-package \
  windows windows-test windows-deps arm64-test web web-test web-deps

ARGS ?=

play: deps build
	cd $(BUILD)/content && ../pelune $(ARGS)

test: deps build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

deps:
	@bash scripts/install-deps.sh

# The Windows release: the SDL libraries cross-built from Debian's sources
# into a cached prefix (scripts/windows-libs.sh), the game with mingw-w64,
# and the zip with the native build's content (scripts/windows-build.sh).
# Natively it needs only the game, the content and the CP932 check, not
# the whole test suite.
windows: windows-deps $(BUILD)/build.ninja
	@out=$$(cmake --build $(BUILD) -j $(JOBS) --target pelune content pelune_cp932_check 2>&1) || \
	  { echo "$$out"; exit 1; }
	@bash scripts/windows-build.sh $(BUILD) $(WIN_BUILD) $(JOBS)

# The Windows build under wine against the native one (tests/windows).
windows-test: windows
	@bash tests/windows/windows-test.sh $(BUILD) $$(ls -t $(WIN_BUILD)/pelune-*-windows-x86_64.zip | head -n1)

windows-deps:
	@bash scripts/install-deps.sh windows

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The package's library dependencies are computed by dpkg-shlibdeps.
package: deps build
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/*.deb

# lintian over the package just built (scripts/lint-package.sh): nothing but
# the overridden national-encoding tag on the Shift-JIS data files.
lint-package: package
	@bash scripts/lint-package.sh $(BUILD)/$$(cd $(BUILD) && ls -t pelune_*.deb | head -n 1)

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

# The fuzz targets: built with clang, libFuzzer and the sanitizers. The
# content checker's target is seeded with one file of each kind from the
# default content (the first byte of an input picks the kind) and runs for
# FUZZ_SECONDS; it works in a folder of its own, so the corpus is named by its
# full path. Then each reader's target (tests/fuzz/run-fuzz.sh), seeded from
# the default content, for FUZZ_READER_SECONDS.
FUZZ_SEEDS = mapdat/stage1map.txt blockmat/stage1.txt csv/field0.csv csv/stage0-3.csv csv/0_2.csv csv/stg_stage.csv
fuzz: deps build
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DPELUNE_BUILD_FUZZ=ON \
	  -DPELUNE_BUILD_TESTS=OFF -DPELUNE_BUILD_BENCH=OFF -DPELUNE_BUILD_CONTENT=OFF >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@rm -rf $(FUZZ_BUILD)/corpus && mkdir -p $(FUZZ_BUILD)/corpus
	@i=0; for f in $(FUZZ_SEEDS); do \
	  { printf "\\$$(printf %o $$i)"; cat $(BUILD)/content/dat/$$f; } > $(FUZZ_BUILD)/corpus/seed$$i; \
	  i=$$((i + 1)); done
	@echo "fuzzing the content checker for $(FUZZ_SECONDS) s"
	@$(FUZZ_BUILD)/content_check_fuzz -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	  -artifact_prefix=$(CURDIR)/$(FUZZ_BUILD)/ $(CURDIR)/$(FUZZ_BUILD)/corpus >$(FUZZ_BUILD)/fuzz.log 2>&1 \
	  || { tail -n 60 $(FUZZ_BUILD)/fuzz.log; exit 1; }
	@grep -e '^Done' -e 'stat::number_of_executed_units' $(FUZZ_BUILD)/fuzz.log
	@echo "fuzzing each reader for $(FUZZ_READER_SECONDS) s"
	@bash tests/fuzz/run-fuzz.sh $(FUZZ_BUILD) $(BUILD)/content $(FUZZ_READER_SECONDS)

# The game over broken content (tests/bad_content/bad-content.sh): every file
# of the default content missing, cut to a third and replaced by random bytes,
# with the sanitizer build of the game. BAD_CONTENT_EVERY=n tries every n-th
# file only (CI runs a sample).
BAD_CONTENT_EVERY ?= 1
bad-content: deps build
	@cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELUNE_SANITIZE=ON -DPELUNE_BUILD_BENCH=OFF >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS) --target pelune
	bash tests/bad_content/bad-content.sh $(SAN_BUILD)/pelune $(BUILD)/content $(SAN_BUILD)/bad-content $(BAD_CONTENT_EVERY)

# Long play (tests/soak): a million frames of seeded random input without
# drawing, peak memory flat after 100 000 frames; then the golden replay's
# first 5000 frames under valgrind's memcheck.
soak: deps build
	bash tests/soak/soak.sh $(BUILD)/pelune $(BUILD)/content 1000000 1
	bash tests/soak/memcheck.sh $(BUILD)/pelune $(BUILD)/content 5000

bench: deps build
	$(BUILD)/pelune_bench

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails on any file that `make format` would change (CI runs it).
format-check: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
	@echo "format: every C++ file is formatted"

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD) $(WIN_BUILD) $(ARM64_BUILD) $(WEB_BUILD)

# The frame-time profile of the golden whole-game replay, headless on one core:
# p50, p99 and worst per scene kind, the ten worst frames with what was on
# screen, and the plot $(BUILD)/profile/frame_times.png.
profile: deps build
	python3 scripts/frame_profile.py --build $(BUILD)

# The game (not the tests or tools) cross-built for Linux on 64-bit ARM with
# Debian's cross compiler against a private sysroot of Debian's arm64 packages
# (cached outside the clone), and the golden whole-game replay run logic-only
# under qemu-user: its trace must have the golden hash
# (scripts/arm64-test.sh). The content is the native build's.
arm64-test: deps build
	@JOBS=$(JOBS) bash scripts/arm64-test.sh $(BUILD) $(ARM64_BUILD)

# The browser build: the SDL libraries built with Debian's emscripten from
# Debian's sources into a cached prefix (scripts/web-libs.sh), the game twice
# (the page's, and node's with the native command line), and pelune.data
# with the native build's content (scripts/web-build.sh).
web: web-deps $(BUILD)/build.ninja
	@out=$$(cmake --build $(BUILD) -j $(JOBS) --target pelune content 2>&1) || \
	  { echo "$$out"; exit 1; }
	@bash scripts/web-build.sh $(BUILD) $(WEB_BUILD) $(JOBS)

# node's build plays the golden replay; headless Chromium opens the page
# (tests/web).
web-test: web
	@bash tests/web/web-test.sh $(BUILD) $(WEB_BUILD)

web-deps:
	@bash scripts/install-deps.sh web
