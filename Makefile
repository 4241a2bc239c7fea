# The front door: `make test` installs what is missing, configures, builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)
# Where `make demo` writes the demo project, its pictures and its movie, Demo.MP4.
DEMO ?= demo
# Compiler-cache hits across checkouts of the tree (a clean clone reuses what another checkout compiled): paths are
# hashed relative to the tree, not by the folder the build runs in.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

# Each step of `make test` notes its start and end when STEP_TIMES names a file (CI prints them: scripts/step-time).
STEP = scripts/step-time

.PHONY: all deps configure build check-format fuzz test unit tsan asan demo clean

all: build

deps:
	@$(STEP) begin deps
	@scripts/install-deps
	@$(STEP) end deps

# CONFIGURE_FLAGS: more cache settings for both configurations (the build and the ThreadSanitizer one).
configure: deps
	@cmake -G Ninja -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CONFIGURE_FLAGS) >/dev/null

build: configure
	@$(STEP) begin build
	@cmake --build $(BUILD) -j $(JOBS)
	@$(STEP) end build

# The layers whose correctness is about threads (the kernel's events, threads and critical sections, message queues,
# filter graphs, the form framework's threads and timer thread, the media decoders with their interrupt) also run
# under ThreadSanitizer; their test programs exit non-zero on any report (the insides of Qt and FFmpeg excepted, see
# the suppressions file). Each runs with the program folder ctest gives it: the window and kernel tests (win32_*)
# find their peer programs in the test program folder. Both sanitizer builds carry line tables (-g1 in their
# presets), which is all their reports read: each frame's function, file and line.
TSAN_TESTS = win32_tests win32_user_tests dshow_tests dshow_renderer_tests engine_composition_tests framesieve_tests sonicle_tests layerwell_tests \
  vcl_tests vcl_gui_tests gui_components_thread_tests gui_components_animation_tests outside_common_e2e_tests vettaline_e2e_tests \
  tunewick_tests tunewick_e2e_tests stillspring_tests encodrift_tests encodrift_e2e_tests

tsan: deps
	@$(STEP) begin tsan
	@cmake --preset tsan $(CONFIGURE_FLAGS) >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target $(TSAN_TESTS)
	@for t in $(TSAN_TESTS); do \
	  echo "ThreadSanitizer: $$t"; \
	  case $$t in win32_*) program=tests/programdir;; *) program=bin;; esac; \
	  cmake -E env TOVARI_PROGRAM_DIR=$(CURDIR)/build-tsan/$$program SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8 TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/scripts/tsan-suppressions.txt" \
	    build-tsan/tests/$$t --gtest_brief=1 || exit 1; \
	done
	@$(STEP) end tsan

# The project reader and check, the frame composition and the output run, with the media decoding and the clip
# bridge under them, also run under AddressSanitizer and UndefinedBehaviorSanitizer; their test programs stop at the
# first report. Each program runs its tests in one process, which shows faults a fresh process per test hides.
ASAN_TESTS = engine_tests engine_e2e_tests engine_composition_tests engine_output_tests linkvale_tests \
  outside_common_e2e_tests

asan: deps
	@$(STEP) begin asan
	@cmake --preset asan $(CONFIGURE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS) --target $(ASAN_TESTS)
	@for t in $(ASAN_TESTS); do \
	  echo "AddressSanitizer: $$t"; \
	  cmake -E env TOVARI_PROGRAM_DIR=$(CURDIR)/build-asan/bin SDL_AUDIODRIVER=dummy LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
	    ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/cmake/lsan.supp build-asan/tests/$$t --gtest_brief=1 || exit 1; \
	done
	@$(STEP) end asan

# The layout of the C++ files changed since the tree was formatted as a whole (see scripts/check-format).
check-format: deps
	@$(STEP) begin format
	@scripts/check-format --ci
	@$(STEP) end format

# The project file reader fuzzed for a minute, when clang is here (scripts/fuzz-project-file runs it for longer by
# hand); a crash fails the target, its input kept in build-fuzz/artifacts.
fuzz: deps
	@$(STEP) begin fuzz
	@if command -v clang++ >/dev/null 2>&1; then JOBS=$(JOBS) scripts/fuzz-project-file 60; \
	else echo "fuzz: no clang, the project reader is not fuzzed"; fi
	@$(STEP) end fuzz

# The tests build with warnings as errors, as CI does (the `ci` preset); the setting stays in the build's cache,
# so a later `make demo` or `make build` keeps it and recompiles nothing.
test: CONFIGURE_FLAGS += -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
test: build tsan asan check-format fuzz
	@$(STEP) begin ctest
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure
	@$(STEP) end ctest

unit: build
	@cd $(BUILD) && ctest -j $(JOBS) -L unit --output-on-failure

# The demo: a project of painted landscapes with pan-and-zoom, transitions and captions, made into a movie by
# the headless output driver as the program's output window would. Only the two programs are built, with what
# they load at run time (their build dependencies), not the tests.
DEMO_TARGETS = MakeDemoProject OutputDriver

demo: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_TARGETS)
	@$(BUILD)/bin/MakeDemoProject --out $(DEMO)
	@$(BUILD)/bin/OutputDriver --project $(DEMO)/Demo.xml --overwrite
	@echo "The demo movie: $(DEMO)/Demo.MP4"

# The user guide's pictures (docs/user-guide.md): a new user's whole road through the program, run under Xvfb with a
# window manager, into build/screenshots/journey/.
.PHONY: screenshots
screenshots: build
	@cd $(BUILD) && ctest -R 'Journey\.' --output-on-failure

clean:
	@rm -rf $(BUILD)
