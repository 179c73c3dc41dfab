#!/usr/bin/env bash
# Builds the Debian package (CPack, DEB) in build-package/ and prints its path as the last line.
# Install it with: sudo apt install ./build-package/lumivo_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package

cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_INSTALL_PREFIX=/usr -DLUMIVO_BUILD_TESTS=OFF -DLUMIVO_BUILD_BENCH=OFF
cmake --build build-package
rm -f build-package/*.deb
(cd build-package && cpack -G DEB)
debs=(build-package/*.deb)
realpath "${debs[0]}"
