# Feltmark: `make run` starts the game, `make test` runs the tests.
# Both install what they need first.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test check sanitize tsan bench selfplay clean fuzz fuzz-build fuzz-corpus

deps:
	sh scripts/install-deps.sh

# SERVER sets the address of the game's servers built into the program
# (`make run SERVER=192.168.1.10`); the build keeps it until set again.
SERVER ?=

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(if $(strip $(SERVER)),-DFELTMARK_SERVER=$(SERVER))

# Everything: the program, its tools, the test programs and the benchmarks.
build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what playing needs: the program, its data, the servers and the relay.
# The local servers and relay start too when the built-in server is this
# machine and no web server answers (see scripts/run-game.sh); they stop with
# the game.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target feltmark servers relay
	bash scripts/run-game.sh $(BUILD)

test: build
	$(MAKE) check

# Runs the built suite: every test program under a virtual display (those
# that move the pointer start a display of their own, scripts/own-display.sh;
# the others share the one of xvfb-run), then the fuzz corpora. CTEST_ARGS
# passes more to ctest (e.g. -R '^shell').
CTEST_ARGS ?=
check:
	cd $(BUILD) && ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" \
		ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)
	$(MAKE) fuzz-corpus

# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build of its own (line tables only, no benchmarks). Any report fails
# the test that made it; scripts/sanitize/ holds the suppressions, only for
# reports inside system libraries, each with its reason.
SANITIZE_ENV = ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitize/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitize/ubsan.supp:print_stacktrace=1:halt_on_error=1

# SANITIZE_TESTS names the test programs to build and run (tests/<name>/ is
# test <name>, or its shares <name>_<i>of<n>); empty, every one.
SANITIZE_TESTS ?=
empty :=
space := $(empty) $(empty)
SANITIZE_TARGETS = $(if $(strip $(SANITIZE_TESTS)),--target $(addprefix test_,$(SANITIZE_TESTS)))
SANITIZE_SELECT = $(if $(strip $(SANITIZE_TESTS)),-R '^($(subst $(space),|,$(strip $(SANITIZE_TESTS))))(_[0-9]+of[0-9]+)?$$')

sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFELTMARK_SANITIZE=ON \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS) $(SANITIZE_TARGETS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" \
		ctest --output-on-failure -j $(JOBS) $(SANITIZE_SELECT)

# The computer's tests under ThreadSanitizer, in a build of their own: its
# trials are played side by side on a pool of threads. Any report fails the
# test program (exit code 66); scripts/sanitize/tsan.supp holds the
# suppressions, only for reports inside Qt and the system's libraries, each
# with its reason. The data the tests read is written by the generators of
# the plain build: they are build tools, not what is under test.
TSAN_ENV = TSAN_OPTIONS=suppressions=$(CURDIR)/scripts/sanitize/tsan.supp:second_deadlock_stack=1
DATAGEN_TARGETS = $(patsubst tools/datagen/%.cpp,datagen_%,$(wildcard tools/datagen/*.cpp))

tsan: configure
	cmake --build $(BUILD) -j $(JOBS) --target $(DATAGEN_TARGETS)
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFELTMARK_TSAN=ON \
		-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG" -DFELTMARK_DATAGEN_DIR=$(abspath $(BUILD))
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target test_opponent
	cd $(TSAN_BUILD) && $(TSAN_ENV) ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" \
		ctest --output-on-failure -R '^opponent$$'

# The file readers' fuzz harnesses, built with clang under the address and
# undefined-behaviour sanitizers in a build of their own.
fuzz-build: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DFELTMARK_FUZZ=ON \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_harnesses

# Each harness over its seed corpus, once (the same result on every run).
fuzz-corpus: fuzz-build
	rm -rf $(FUZZ_BUILD)/corpus
	JOBS=$(JOBS) sh scripts/run-fuzz.sh $(FUZZ_BUILD) 0

# Each harness for a minute.
fuzz: fuzz-build
	JOBS=$(JOBS) sh scripts/run-fuzz.sh $(FUZZ_BUILD) 60

# The benchmarks that draw need a display: all of them run under the virtual one.
bench: build
	for b in $(BUILD)/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; \
		ALSOFT_DRIVERS=null xvfb-run -a -s "-screen 0 1280x1024x24" "$$b" || exit 1; done

# Computers against computers at every pairing of levels; the note lands in
# $(BUILD)/selfplay-note.txt. SELFPLAY_ARGS picks types, frames and turns.
selfplay: build
	cmake --build $(BUILD) -j $(JOBS) --target selfplay
	cd $(BUILD) && ALSOFT_DRIVERS=null ./selfplay $(SELFPLAY_ARGS)

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD)
