# Thin wrapper over CMake. `make tutor`, `make keyer`, `make test` and
# `make deb` install missing Debian build dependencies first, so a fresh
# Debian or Ubuntu machine needs nothing else.

BUILD      := build
TEST_BUILD := build/test
DEB_BUILD  := build/deb
FUZZ_BUILD := build/fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

# What building and running the programs needs (`make tutor`, `make keyer`).
BUILD_PACKAGES := cmake g++ make pkg-config libncurses-dev ncurses-term libsdl2-dev libpng-dev \
                  libfreetype-dev fonts-pc nlohmann-json3-dev libchafa-dev
# What the tests need besides (`make test`): GoogleTest, the terminal, window
# and sound servers they drive, the checkers and the second compiler.
TEST_PACKAGES  := libgtest-dev tmux hunspell hunspell-es xvfb xdotool mandoc \
                  desktop-file-utils clang clang-format strace pulseaudio pulseaudio-utils
# What building and checking the Debian package needs besides.
DEB_TOOLS    := dpkg-dev lintian debootstrap tmux xvfb xdotool pulseaudio pulseaudio-utils

# What `make bench` needs besides the build: strace, and cwcp to compare with.
BENCH_PACKAGES := strace cwcp python3
# make fuzz: each target runs this long (seconds) from its checked-in corpus.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := screen_image page_source keys utf8
# libFuzzer and clang's sanitizer runtimes.
FUZZ_PACKAGES := clang libclang-rt-dev

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps test-deps deb-deps fuzz-deps build tutor keyer test bench fuzz deb deb-test pictures clean \
        format

all: build

# install-missing PACKAGES...: apt-get install those not installed yet.
define install-missing
	@missing=$$(for p in $(1); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing build dependencies:" $$missing; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -q && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $$missing; \
	fi
endef

deps:
	$(call install-missing,$(BUILD_PACKAGES))

test-deps: deps
	$(call install-missing,$(TEST_PACKAGES))

deb-deps: deps
	$(call install-missing,$(DEB_TOOLS))

fuzz-deps: test-deps
	$(call install-missing,$(FUZZ_PACKAGES))

# The programs' own build carries no tests, so it needs no test packages.
$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRADIOEXAMEN_TESTS=OFF

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Each program builds what it needs (its libraries and the pages), not the tests.
tutor: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target tutor pages
	$(BUILD)/bin/tutor

keyer: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target keyer pages
	$(BUILD)/bin/keyer

$(TEST_BUILD)/CMakeCache.txt: | test-deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DRADIOEXAMEN_SANITIZE=ON

test: test-deps $(TEST_BUILD)/CMakeCache.txt
	cmake --build $(TEST_BUILD) -j $(JOBS)
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

# Runs each fuzz target for FUZZ_SECONDS. New inputs go to
# build/fuzz/corpus/TARGET; one that crashes is left as build/fuzz/crash-*,
# to be added to tests/fuzz/corpus/TARGET once fixed.
$(FUZZ_BUILD)/CMakeCache.txt: | fuzz-deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DRADIOEXAMEN_FUZZ=ON

fuzz: fuzz-deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  echo "== fuzzing $$t for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t && \
	  $(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/crash-$$t- \
	    $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t || exit 1; \
	done

# The Debian package, built as Debian builds its own (dpkg-buildflags, no
# tests), in $(DEB_BUILD)/package/, then checked with lintian.
DEB_FLAGS := env DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
$(DEB_BUILD)/CMakeCache.txt: | deb-deps
	CXXFLAGS="$$($(DEB_FLAGS) CXXFLAGS) $$($(DEB_FLAGS) CPPFLAGS) -fno-ident" \
	LDFLAGS="$$($(DEB_FLAGS) LDFLAGS)" \
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
	  -DRADIOEXAMEN_TESTS=OFF

deb: deb-deps $(DEB_BUILD)/CMakeCache.txt
	cmake --build $(DEB_BUILD) -j $(JOBS)
	rm -f $(DEB_BUILD)/package/*.deb
	cd $(DEB_BUILD) && cpack -G DEB
	tests/package/lintian_check.sh $(DEB_BUILD)/package/*.deb

# The package installed into a fresh Debian root (debootstrap from the
# configured mirror): slow and needs the network, so not part of `make test`.
deb-test: deb
	tests/package/deb_test.sh $(DEB_BUILD)/package/*.deb

# The README's pictures, rendered from the real screens into docs/.
pictures: build
	cmake --build $(BUILD) --target pictures

# Not a test: measures the release programs at idle and at a key press,
# side by side with cwcp (a few minutes).
bench: build
	$(call install-missing,$(BENCH_PACKAGES))
	python3 tools/bench/bench.py $(BUILD)/bin

format:
	git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
