# The two commands of the README:
#   make demo   installs what the demo needs when it is missing, builds
#               fsmgen and fsmgen-sim alone, and generates the pump
#               example's code and simulator page into demo/
#   make test   installs what is missing, builds, and runs every test, then
#               runs them all again in a sanitizer build (clang++, address
#               and undefined-behaviour sanitizers), with a fuzz smoke run,
#               and fsmgen-lsp's under ThreadSanitizer
BUILD ?= build
SANITIZE_BUILD ?= build-asan
THREAD_SANITIZE_BUILD ?= build-tsan
COVERAGE_BUILD ?= build-coverage
JOBS ?= 2

.PHONY: setup setup-demo build sanitize-build thread-sanitize-build demo test package

setup:
	@sh scripts/setup.sh

setup-demo:
	@sh scripts/setup.sh --demo

# The tests and examples are named on: a build folder that make demo
# configured without them gets them back.
build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DFSMGEN_BUILD_TESTS=ON -DFSMGEN_BUILD_EXAMPLES=ON
	cmake --build $(BUILD) -j $(JOBS)

sanitize-build: setup
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DFSMGEN_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)

# fsmgen-lsp alone (and the programs its tests run) under ThreadSanitizer,
# for its reading thread: its tests and its fuzz smoke run.
LSP_TARGETS = fsmgen-lsp fsmgen-check fsmgen-fmt fsmgen fuzz_lsp
thread-sanitize-build: setup
	cmake -S . -B $(THREAD_SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DFSMGEN_THREAD_SANITIZE=ON
	cmake --build $(THREAD_SANITIZE_BUILD) -j $(JOBS) --target $(LSP_TARGETS)

demo: setup-demo
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DFSMGEN_BUILD_TESTS=OFF -DFSMGEN_BUILD_EXAMPLES=OFF
	cmake --build $(BUILD) -j $(JOBS) --target fsmgen fsmgen-sim
	rm -rf demo && mkdir demo
	cd demo && ../$(BUILD)/fsmgen < ../examples/pump/pump.fsm
	$(BUILD)/fsmgen-sim < examples/pump/pump.fsm > demo/pump.html
	@echo "== fsmgen wrote:" && ls -l demo
	@for f in demo/pumpFsm.h demo/pumpFsm.cpp; do echo "== $$f"; cat $$f; done
	@echo "== the pump's simulator: open demo/pump.html in a browser"

test: build sanitize-build thread-sanitize-build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(THREAD_SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS) \
	  -R '^(lsp/(lsp|robustness|load)|fuzz/smoke/lsp)$$'

# The Debian package, $(BUILD)/fsmgen_<version>_<arch>.deb; install it with
# apt-get install ./$(BUILD)/fsmgen_*.deb. Beside it the VS Code extension,
# $(BUILD)/fsmgen-<version>.vsix; install it with
# code --install-extension $(BUILD)/fsmgen-*.vsix
package: build
	cd $(BUILD) && cpack -G DEB
	cmake --build $(BUILD) --target fsmgen_vscode_extension

# Not part of the tests: times fsmgen on generated descriptions of doubling
# size beside a cat copy of the same bytes (see docs/performance.md), then
# the language features of fsmgen-lsp on 5,000 and 50,000 transitions, and
# the server's latency (diagnostics after an edit beside fsmgen-check, a
# hover right after an edit, definition, references, hover, outline,
# formatting, memory) on 5,000, 50,000 and 500,000; fsmgen-test's run
# and its suite's compile; and fsmgen-check on a refused file of 5,000
# lines with 50 planted errors.
.PHONY: bench
bench: build
	python3 bench/run_bench.py --fsmgen $(BUILD)/fsmgen \
	  --check $(BUILD)/fsmgen-check --dot $(BUILD)/fsmgen-dot \
	  --fmt $(BUILD)/fsmgen-fmt \
	  --lines $(BUILD)/lines/fsmgen-line-directives \
	  --work $(BUILD)/bench
	cmake --build $(BUILD) --target lsp_language_bench -j $(JOBS)
	for n in 5000 50000; do python3 bench/generate.py --seed 1 \
	  --transitions $$n --output $(BUILD)/bench/lsp-$$n.fsm; done
	$(BUILD)/lsp/lsp_language_bench $(BUILD)/bench/lsp-5000.fsm \
	  $(BUILD)/bench/lsp-50000.fsm
	for n in 5000 50000 500000; do python3 bench/lsp_latency.py \
	  --lsp $(BUILD)/fsmgen-lsp --check $(BUILD)/fsmgen-check \
	  --transitions $$n; done
	node bench/pictures_bench.js $(BUILD)/fsmgen-sim $(BUILD)/fsmgen-dot \
	  $(BUILD)/bench
	cmake --build $(BUILD) --target trace_sink_bench -j $(JOBS)
	$(BUILD)/tests/trace/trace_sink_bench
	python3 bench/suite_bench.py --fsmgen $(BUILD)/fsmgen \
	  --fsmgen-test $(BUILD)/fsmgen-test --work $(BUILD)/bench
	python3 bench/cov_bench.py $(BUILD)/fsmgen-cov $(BUILD)/fsmgen-trace \
	  $(BUILD)/bench/cov
	python3 bench/check_refused_bench.py $(BUILD)/fsmgen-check \
	  $(BUILD)/bench/check

# Not part of the tests: the whole suite in a clang coverage build, then a
# per-file table of lines, branches and regions of the hand-written code and
# an HTML report in $(COVERAGE_BUILD)/coverage/ (see docs/robustness.md).
.PHONY: coverage
coverage: setup
	cmake -S . -B $(COVERAGE_BUILD) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_COMPILER=clang++ -DFSMGEN_COVERAGE=ON
	# The build runs the instrumented fsmgen on the examples: its profiles
	# go aside, not into the folder fsmgen writes its files in.
	LLVM_PROFILE_FILE=$(abspath $(COVERAGE_BUILD))/build-profiles/%p-%m.profraw \
	  cmake --build $(COVERAGE_BUILD) -j $(JOBS)
	python3 scripts/coverage_report.py $(COVERAGE_BUILD) --jobs $(JOBS)
