# The front door: `make test` installs what is missing, configures, builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test unit clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -G Ninja -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure

unit: build
	@cd $(BUILD) && ctest -j $(JOBS) -L unit --output-on-failure

clean:
	@rm -rf $(BUILD)
