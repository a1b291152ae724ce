# Thin wrapper around CMake.
#   make        build build/varkand
#   make run    build if needed, then start a local game in ./game
#   make install
#               install the program, its manual page and the default game
#               files under PREFIX (default /usr/local); DESTDIR is put in
#               front of every path, for packaging
#   make test   build and run every test, then again under ASan and UBSan
#   make stress many callers at once on one game, the crash table and the
#               hang-up table, full size (the plain test run has short ones)
#   make fuzz   fuzz every parser of outside input for FUZZ_SECONDS each
#               (needs clang; make test replays the saved inputs without it)

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
GAME_DIR   ?= game
PREFIX     ?= /usr/local
DESTDIR    ?=
# Callers and years each: the short run of the plain tests stays within about
# a minute on two cores; the full one is for make stress.
STRESS_SHORT ?= 16 6
STRESS_FULL  ?= 32 20
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
# Runs of the crash table (kill -9 at random moments).
CRASH_SHORT  ?= 60
CRASH_FULL   ?= 300

.PHONY: all build game run install test test-plain test-asan stress fuzz tools clean

all: build

tools:
	@sh tools/ensure-tools.sh

$(BUILD)/Makefile: | tools
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: tools $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# The game alone: a local game needs no test to be compiled.
game: tools $(BUILD)/Makefile
	cmake --build $(BUILD) --target varkand -j $(JOBS)

run: game
	@mkdir -p $(GAME_DIR)/screens
	@[ -f $(GAME_DIR)/Vrk.Config ] || cp data/Vrk.Config $(GAME_DIR)/Vrk.Config
	@cp data/screens/* $(GAME_DIR)/screens/
	cd $(GAME_DIR) && VARKAND_CONFIG=Vrk.Config ../$(BUILD)/varkand

# Only the program is built first; the tests are not needed to install it.
install: game
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

test: test-plain test-asan

test-plain: build
	$(BUILD)/varkand_tests
	sh fuzz/replay.sh $(BUILD)
	$(BUILD)/varkand_stress $(STRESS_SHORT)
	$(BUILD)/varkand_stress --crash $(CRASH_SHORT)
	$(BUILD)/varkand_stress --hangup

stress: build
	$(BUILD)/varkand_stress $(STRESS_FULL)
	$(BUILD)/varkand_stress --crash $(CRASH_FULL)
	$(BUILD)/varkand_stress --hangup --full

$(ASAN_BUILD)/Makefile: | tools
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVARKAND_SANITIZE=ON

test-asan: tools $(ASAN_BUILD)/Makefile
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 $(ASAN_BUILD)/varkand_tests
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 sh fuzz/replay.sh $(ASAN_BUILD)

$(FUZZ_BUILD)/Makefile: | tools
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARKAND_FUZZ=ON

fuzz: $(FUZZ_BUILD)/Makefile
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	sh fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
