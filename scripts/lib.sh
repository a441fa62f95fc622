# Shared by the project's scripts: installing the Debian packages a script needs.
# Sourced, not run.

# need_packages PACKAGE...: installs the packages that are missing. As root it runs
# apt-get (updating the package lists once per run); otherwise it prints the one
# apt-get line to run and stops the script.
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
        echo "These Debian packages are missing; install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    if [ -z "${ROLVANTA_APT_UPDATED:-}" ]; then
        apt-get update -q
        export ROLVANTA_APT_UPDATED=1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The packages every build needs.
BUILD_PACKAGES=(cmake ninja-build g++ libgtest-dev libgmock-dev)

# jobs: how many compile jobs this machine takes.
jobs() { nproc 2>/dev/null || echo 2; }

# rolvanta-sim draws with SDL2, its font and PNG libraries, and the DejaVu fonts.
BUILD_PACKAGES+=(libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core)
# The window test closes the window with a message of X's own.
BUILD_PACKAGES+=(libx11-dev)

# The packages the Windows build needs: the MinGW-w64 cross compiler, and Wine to run
# its tests.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64)

# The sanitizer build and the settings fuzzer (clang 14 with its runtime libraries),
# and the benchmarks.
SANITIZER_PACKAGES=(clang-14 libclang-rt-14-dev)
BENCH_PACKAGES=(libbenchmark-dev)
