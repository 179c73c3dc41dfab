#pragma once

#include <optional>

#include "platform/time/clock.h"

namespace lumivo::testing {

// Fixes the clock's today while the object lives; the real clock comes back afterwards.
class FixedToday {
  public:
    explicit FixedToday(CivilDate today) { SetFixedToday(today); }
    ~FixedToday() { SetFixedToday(std::nullopt); }
    FixedToday(const FixedToday&) = delete;
    FixedToday& operator=(const FixedToday&) = delete;
};

}  // namespace lumivo::testing
