#!/bin/sh
# Installs what building and testing fsmgen needs, when it is missing.
# Debian packages; apt-get runs only when something must be installed.
#
#   setup.sh          everything: the build, the demo and the tests
#   setup.sh --demo   what the build of the programs and make demo need
set -e

# command:package pairs and header:package pairs. What the programs'
# build and the demo need: the compiler and the generators of the scanner
# and the grammar, nlohmann/json, and Graphviz's dot, which fsmgen-sim
# lays the demo's page out with.
NEEDED="cmake:cmake g++:g++ make:make re2c:re2c bison:bison dot:graphviz"
HEADERS="/usr/include/nlohmann/json.hpp:nlohmann-json3-dev"
NEEDED="$NEEDED ${FSMGEN_EXTRA_TOOLS:-}"

# What the tests need besides: clang++ and its sanitizer runtimes and
# libFuzzer for the second pass, Python for the test scripts, GoogleTest,
# the manual pages' tools, and Chromium and Node.js for the browser
# tests. Vim runs the Vim syntax in the editor tests, Neovim its built-in
# language client on fsmgen-lsp; Ninja is one of the generators that the
# package tests build a project with; lintian checks the Debian package.
tests=yes
[ "${1:-}" = --demo ] && tests=no
if [ $tests = yes ]; then
  NEEDED="$NEEDED clang++:clang python3:python3 groff:groff-base man:man-db"
  NEEDED="$NEEDED chromium:chromium node:nodejs npm:npm setpriv:util-linux"
  NEEDED="$NEEDED vim:vim nvim:neovim ninja:ninja-build lintian:lintian"
  # lcov's genhtml reads the tracefile of fsmgen-cov in its tests, as the
  # coverage tools people use do.
  NEEDED="$NEEDED genhtml:lcov"
  HEADERS="$HEADERS /usr/include/gtest/gtest.h:libgtest-dev"
  # doctest, the second framework fsmgen-test writes suites for: its tests
  # compile and run the doctest suites (header-only, with its CMake
  # package).
  HEADERS="$HEADERS /usr/include/doctest/doctest.h:doctest-dev"
fi

missing=""
for pair in $NEEDED; do
  command -v "${pair%%:*}" >/dev/null 2>&1 || missing="$missing ${pair#*:}"
done
for pair in $HEADERS; do
  [ -e "${pair%%:*}" ] || missing="$missing ${pair#*:}"
done
# The sanitizer runtimes and libFuzzer of the sanitizer build.
[ $tests = no ] ||
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a \
    >/dev/null 2>&1 || missing="$missing libclang-rt-14-dev"
install_missing() {
  echo "fsmgen setup: installing$missing"
  if [ "$(id -u)" = 0 ]; then
    SUDO=""
  elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    echo "fsmgen setup: missing packages:$missing" >&2
    echo "fsmgen setup: install them as root: apt-get install$missing" >&2
    exit 1
  fi
  if ! command -v apt-get >/dev/null 2>&1; then
    echo "fsmgen setup: no apt-get here; install these packages:$missing" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq || true
  if ! $SUDO apt-get install -y -qq $missing >/dev/null; then
    echo "fsmgen setup: could not install:$missing" >&2
    exit 1
  fi
}
[ -z "$missing" ] || install_missing
[ $tests = yes ] || exit 0

# The npm packages of the tests, as pinned by their lock files: the browser
# tests' one (which brings no browser of its own: they run Debian's
# chromium), the TextMate tokenizer of the editor tests, the VS Code
# extension's language client with the packager that makes its .vsix, and
# the protocol's node connection of the language server tests, and the
# SARIF multitool that validates fsmgen-check's logs. They are
# installed again whenever the lock file changed since the last install.
install_npm_packages() {
  stamp="$1/node_modules/.fsmgen-installed-lock.json"
  if ! cmp -s "$1/package-lock.json" "$stamp"; then
    echo "fsmgen setup: installing the $2' npm packages"
    (cd "$1" &&
      PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent &&
      cp package-lock.json node_modules/.fsmgen-installed-lock.json)
  fi
}
suite="$(dirname "$0")/../tests"
install_npm_packages "$suite/sim/browser" "browser tests"
install_npm_packages "$suite/editors" "editor tests"
install_npm_packages "$(dirname "$0")/../editors/vscode" "VS Code extension"
install_npm_packages "$suite/lsp" "language server tests"
install_npm_packages "$suite/check/sarif" "SARIF validator"
