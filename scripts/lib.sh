# Shared by the project's scripts: installing the Debian packages a script needs, and
# configuring a build. Sourced, not run.

# need_packages PACKAGE...: installs the packages that are missing, all in one go. As
# root it runs apt-get (updating the package lists once per run); otherwise it prints
# the one apt-get line to run as root and stops the script. A script calls it once, up
# front, with every package it may need, so that a user is asked only once.
need_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "These Debian packages are missing. Run this as root (with sudo or su), then run $0 again:" >&2
        echo "  apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing the missing Debian packages: ${missing[*]}"
    if [ -z "${ROLVANTA_APT_UPDATED:-}" ]; then
        apt-get update -q
        export ROLVANTA_APT_UPDATED=1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# takes_no_arguments USAGE [ARGUMENT...]: for a script that takes none, answers -h and --help
# with USAGE and refuses anything else with it (exit 2), before the script does any work.
takes_no_arguments() {
    local usage=$1
    shift
    case "${1-}" in
        "") return 0 ;;
        -h | --help) echo "$usage"; exit 0 ;;
        *) echo "$0: unexpected argument '$1'" >&2; echo "$usage" >&2; exit 2 ;;
    esac
}

# configure PRESET [ARGS...]: cmake's configure step for the preset. The presets name no
# generator: the scripts use Ninja, which BUILD_PACKAGES installs and which shows its
# progress as [N/M]; cmake run by hand uses its default (Makefiles) unless
# CMAKE_GENERATOR says otherwise. A build folder keeps the generator it was made with.
configure() {
    if [ -z "${CMAKE_GENERATOR:-}" ] && command -v ninja >/dev/null; then
        export CMAKE_GENERATOR=Ninja
    fi
    cmake --preset "$@"
}

# The JSON library every build writes JSON with.
JSON_PACKAGES=(nlohmann-json3-dev)

# The packages every build needs.
BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev "${JSON_PACKAGES[@]}")

# jobs: how many compile jobs this machine takes.
jobs() { nproc 2>/dev/null || echo 2; }

# rolvanta-sim draws with SDL2, its font and PNG libraries, and the DejaVu fonts.
BUILD_PACKAGES+=(libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core)
# The window test closes the window with a message of X's own.
BUILD_PACKAGES+=(libx11-dev)

# The packages the Windows build needs: the MinGW-w64 cross compiler, Wine to run its
# tests, Info-ZIP's zip to pack the players' zip, and GoogleTest's sources, which the
# Windows tests are built with.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 zip googletest
    "${JSON_PACKAGES[@]}")

# The sanitizer build and the settings fuzzer (clang 14 with its runtime libraries),
# and the benchmarks.
SANITIZER_PACKAGES=(clang-14 libclang-rt-14-dev)
BENCH_PACKAGES=(libbenchmark-dev)

# The formatters that scripts/format and scripts/test use: clang-format for the C++, and
# Node.js for the JavaScript's (prettier and ESLint, from npm: web_test_modules).
FORMAT_PACKAGES=(clang-format-14 nodejs)

# The settings page: Emscripten (with Debian's acorn, which its emcc needs), and Node.js,
# Chromium and Firefox ESR for the page's tests in headless browsers.
WEB_PACKAGES=(emscripten node-acorn nodejs chromium firefox-esr "${JSON_PACKAGES[@]}")

# scripts/listen: Orca and what it speaks through (speech-dispatcher, espeak-ng, and bc for
# the length of each utterance), the X server and its key events, and the buses it runs on.
LISTEN_PACKAGES=(orca speech-dispatcher python3-pyatspi python3-speechd espeak-ng bc xvfb xdotool
    dbus at-spi2-core)

# web_test_modules: the page's tests' npm modules (puppeteer-core, axe-core) and the
# JavaScript's formatter and linter (prettier, ESLint), as web/tests's package-lock.json
# pins them; once a run. Debian's nodejs comes without npm, which is its own package.
web_test_modules() {
    [ -n "${ROLVANTA_NPM_INSTALLED:-}" ] && return 0
    command -v npm >/dev/null || need_packages npm
    (cd web/tests && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
    export ROLVANTA_NPM_INSTALLED=1
}
