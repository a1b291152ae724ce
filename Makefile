# Thin wrapper around CMake.
#   make        build build/varkand
#   make run    build if needed, then start a local game in ./game (the
#               shipped configuration and any screen the game lacks are
#               copied in; a screen already there is kept as it is)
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
# Callers and years each, for make stress (the plain tests run a short one
# within about a minute on two cores).
STRESS_FULL  ?= 32 20
# The second full run paces each caller like a quick typist (milliseconds of
# thought before each answer): the first shows how much the machine does
# flat out, the second how fast each caller is answered.
STRESS_PACE  ?= 20-80
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
# Runs of the crash table (kill -9 at random moments).
CRASH_FULL   ?= 300

.PHONY: all build game game-dir run install test test-plain test-asan stress fuzz tools clean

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

# The players, data, messages and mail directories the shipped
# configuration names (PATH.1, PATH.2, PATH.3, PATH.5).
GAME_DATA_DIRS = $(shell sed -n 's/^PATH\.[1235]=\([^ /]*\).*/\1/p' data/Vrk.Config)

# The game directory of make run: the shipped configuration unless it has
# one, the shipped screens it lacks (a sysop's edited screen stays), and
# the directories the configuration names.
game-dir:
	@mkdir -p $(GAME_DIR)/screens $(addprefix $(GAME_DIR)/,$(GAME_DATA_DIRS))
	@[ -f $(GAME_DIR)/Vrk.Config ] || cp data/Vrk.Config $(GAME_DIR)/Vrk.Config
	@for f in data/screens/*; do \
	  [ -e "$(GAME_DIR)/screens/$${f##*/}" ] || cp "$$f" $(GAME_DIR)/screens/ || exit 1; \
	done

run: game game-dir
	cd $(GAME_DIR) && VARKAND_CONFIG=Vrk.Config ../$(BUILD)/varkand

# Only the program is built first; the tests are not needed to install it.
install: game
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

test: test-plain test-asan

# Every test is a ctest test: the unit and end-to-end suite, the replay of the
# saved fuzz inputs, and (plain build only) the short stress, crash and
# hang-up tables.
test-plain: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

stress: build
	$(BUILD)/varkand_stress $(STRESS_FULL)
	$(BUILD)/varkand_stress $(STRESS_FULL) --pace $(STRESS_PACE)
	$(BUILD)/varkand_stress --crash $(CRASH_FULL)
	$(BUILD)/varkand_stress --hangup --full

$(ASAN_BUILD)/Makefile: | tools
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVARKAND_SANITIZE=ON

test-asan: tools $(ASAN_BUILD)/Makefile
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure

$(FUZZ_BUILD)/Makefile: | tools
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARKAND_FUZZ=ON

fuzz: $(FUZZ_BUILD)/Makefile
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j $(JOBS)
	sh fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
