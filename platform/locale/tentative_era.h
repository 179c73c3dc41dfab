#pragma once

#include <cstdlib>
#include <cstring>

namespace lumivo {

// True when the environment asks ICU's Japanese calendar for an era not yet named
// (ICU_ENABLE_TENTATIVE_ERA=true): the generated tables hold the named eras only, so such a run
// reads its Japanese data from ICU.
inline bool TentativeEraAsked() {
    const char* value = std::getenv("ICU_ENABLE_TENTATIVE_ERA");
    return value != nullptr && std::strcmp(value, "true") == 0;
}

}  // namespace lumivo
