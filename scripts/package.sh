#!/usr/bin/env bash
# Builds the Debian package (CPack, DEB) in build-package/ and prints its path as the last line.
# Install it with: sudo apt install ./build-package/lumivo_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package

# Debian's hardening flags, as a Debian package build would use them: fortified functions,
# the stack protector, a read-only relocation table bound at start (relro, bindnow), for the
# programs and for the ICU locale module they load alike.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_INSTALL_PREFIX=/usr -DLUMIVO_BUILD_TESTS=OFF -DLUMIVO_BUILD_BENCH=OFF \
      -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
      -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags"
cmake --build build-package
rm -f build-package/*.deb
(cd build-package && cpack -G DEB)
debs=(build-package/*.deb)
realpath "${debs[0]}"
