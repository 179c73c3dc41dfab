/*
 * Gives UtcNow the current UTC moment; a moment fixed by a test takes precedence until
 * SetFixedUtcNow clears it.
 */
#include "platform/time/utc_clock.h"

#include <ctime>

namespace lumivo {
namespace {

std::optional<UtcDateTime>& FixedNow() {
    static std::optional<UtcDateTime> fixed;
    return fixed;
}

}  // namespace

UtcDateTime UtcNow() {
    if (FixedNow()) {
        return *FixedNow();
    }
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // std::tm counts years from 1900 and months from 0, so both are shifted here.
    return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec};
}

void SetFixedUtcNow(std::optional<UtcDateTime> moment) {
    FixedNow() = moment;
}

}  // namespace lumivo
