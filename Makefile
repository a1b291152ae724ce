# Thin wrapper around CMake.
#   make        build build/varkand
#   make run    build if needed, then start a local game in ./game
#   make test   build and run every test, then again under ASan and UBSan
#   make stress many callers at once on one game, the crash table and the
#               hang-up table, full size (the plain test run has short ones)

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
GAME_DIR   ?= game
# Callers and years each: the short run of the plain tests stays within about
# a minute on two cores; the full one is for make stress.
STRESS_SHORT ?= 16 6
STRESS_FULL  ?= 32 20
# Runs of the crash table (kill -9 at random moments).
CRASH_SHORT  ?= 60
CRASH_FULL   ?= 300

.PHONY: all build game run test test-plain test-asan stress tools clean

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

test: test-plain test-asan

test-plain: build
	$(BUILD)/varkand_tests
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

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
