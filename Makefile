# Thin front door over CMake's presets (CMakePresets.json): install what the target needs, build,
# then run, test, measure or package. Each target installs only the package lists it uses
# (tools/packages/*.txt), so playing needs the smallest download.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

# The folders the presets build in.
BUILD_DIR := build
SANITIZE_DIR := build-sanitize
ART_DIR := build-art
FUZZ_DIR := build-fuzz

DEPS := bash tools/install-deps.sh
# Every *-tests list, whoever adds one, and the packaging tools the packaging tests run.
TEST_LISTS := build packaging '*-tests'

.PHONY: all deps configure build run test test-other-release test-sanitize fuzz bench install dist package package-check clean

all: build

# Every list at once, for a machine that does it all.
deps:
	@$(DEPS)

configure:
	@$(DEPS) build runtime
	@cmake --preset default >/dev/null

build: configure
	@cmake --build --preset default -j $(JOBS)

# Only the game itself: its tests and tools wait for the targets that use them. The game keeps its
# table in the folder it starts in, so it plays in one under build/: the clone stays clean.
PLAY_DIR := $(BUILD_DIR)/play

run: configure
	@cmake --build --preset default -j $(JOBS) --target kelvane
	@mkdir -p $(PLAY_DIR)
	cd $(PLAY_DIR) && $(CURDIR)/$(BUILD_DIR)/kelvane

# CTEST_REPEAT, empty here, lets the other release's run give a failed test one more try.
CTEST_REPEAT ?=

# The picture generator builds in a folder of its own, for its test that the pictures come out the
# same; nothing of it reaches the game's build in build/.
test:
	@$(DEPS) $(TEST_LISTS)
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)
	@cmake --preset art >/dev/null
	@cmake --build --preset art -j $(JOBS)
	@ctest --preset default -j $(JOBS) $(CTEST_REPEAT)
	@ctest --preset art

# The plain suite above once more on the other Debian release (13 on a Debian 12 machine, 12 on a
# Debian 13 one), in a tree of that release made from the registry with every package list and kept
# in build/other-release/ until a list changes; it builds there in folders of its own.
test-other-release:
	@$(DEPS) other-release
	@JOBS=$(JOBS) bash tools/test-other-release.sh test

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer; any report or
# leak fails the test it came from (tests/sanitizers/ holds the settings and the few suppressions).
# A failed test runs once more: now and then LeakSanitizer's own tracer crashes ("Tracer caught
# signal 11") while it checks a real game's exit on a busy machine, which says nothing of the game.
# The plain suite above runs each test once.
test-sanitize:
	@$(DEPS) $(TEST_LISTS) sanitizers
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@tests/sanitizers/with-options.sh ctest --preset sanitize -j $(JOBS) --repeat until-pass:2

# libFuzzer over the results file and the ranking for a minute, built with clang into build-fuzz/.
fuzz:
	@$(DEPS) build sanitizers
	@bash tests/fuzz/run.sh

bench:
	@$(DEPS) build bench
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)
	@bash bench/run.sh $(BUILD_DIR)

install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# The release tarball, build/kelvane-VERSION.tar.gz, from what git holds: the same bytes from any
# clone of one commit (packaging/make-dist.sh).
dist:
	@bash packaging/make-dist.sh . $(BUILD_DIR)

# The Debian packages from debian/: dpkg-buildpackage in the unpacked release tarball (it writes
# its results beside the sources it builds), so the source package, the binary packages and the
# build's records land in build/.
package:
	@$(DEPS) build packaging
	@JOBS=$(JOBS) bash packaging/build-package.sh . $(BUILD_DIR) $(BUILD_DIR)/package-work

# What a sponsor runs before an upload, on this machine's Debian release and the other one, each in
# clean systems made from the registry and kept in build/package-check/chroots: sbuild in unshare
# mode, lintian of that release, blhc and the autopkgtest (packaging/check-like-debian.sh). About
# ten minutes a release; not part of `make test`.
RELEASES ?= bookworm trixie
package-check:
	@$(DEPS) packaging
	@for release in $(RELEASES); do \
	  JOBS=$(JOBS) bash packaging/check-like-debian.sh $$release $(BUILD_DIR)/package-check || exit 1; \
	done

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(ART_DIR) $(FUZZ_DIR)
