# The two commands of the README:
#   make demo   installs what is missing, builds, and generates the pump
#               example's code and simulator page into demo/
#   make test   installs what is missing, builds, and runs every test
BUILD ?= build
JOBS ?= 2

.PHONY: setup build demo test

setup:
	@sh scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

demo: build
	rm -rf demo && mkdir demo
	cd demo && ../$(BUILD)/fsmgen < ../examples/pump/pump.fsm
	$(BUILD)/fsmgen-sim < examples/pump/pump.fsm > demo/pump.html
	@echo "== fsmgen wrote:" && ls -l demo
	@for f in demo/pumpFsm.h demo/pumpFsm.cpp; do echo "== $$f"; cat $$f; done
	@echo "== the pump's simulator: open demo/pump.html in a browser"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Not part of the tests: times fsmgen on generated descriptions of doubling
# size beside a cat copy of the same bytes (see docs/performance.md).
.PHONY: bench
bench: build
	python3 bench/run_bench.py --fsmgen $(BUILD)/fsmgen --work $(BUILD)/bench
