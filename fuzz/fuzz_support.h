#pragma once

// Shared by the fuzz targets: a property check that stops the run with a message, the date text
// settings the program runs with, and ways to draw day serials from the input.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calendar/date_text_settings.h"
#include "calendar/day_serial.h"
#include "platform/text/cp932.h"
#include "platform/time/clock.h"
#include "tests/support/date_texts.h"

// Aborts (so that libFuzzer keeps the input) when a property does not hold.
#define LUMIVO_FUZZ_REQUIRE(condition)                                                 \
    do {                                                                               \
        if (!(condition)) {                                                            \
            std::fprintf(stderr, "%s:%d: property violated: %s\n", __FILE__, __LINE__, \
                         #condition);                                                  \
            std::abort();                                                              \
        }                                                                              \
    } while (0)

namespace lumivo::fuzz {

// The settings the program runs with on a Japanese system (day names, 午前/午後 markers, the era
// calendar) or without any locale (the English fall-backs), chosen by the input.
inline const DateTextSettings& SettingsFor(bool japanese) {
    return japanese ? testing::JapaneseDateTexts() : testing::FallBackDateTexts();
}

// A day serial from the input: any 64-bit pattern (NaN, infinities, huge and tiny values), a
// whole day number, or a day number with a time of day.
inline DaySerial SerialFrom(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegral<std::uint8_t>() % 3) {
        case 0: {
            const auto bits = input.ConsumeIntegral<std::uint64_t>();
            DaySerial serial;
            std::memcpy(&serial, &bits, sizeof serial);
            return serial;
        }
        case 1:
            return input.ConsumeIntegral<std::int32_t>();
        default:
            return input.ConsumeIntegral<std::int32_t>() +
                   input.ConsumeIntegral<std::uint32_t>() / 4294967296.0;
    }
}

}  // namespace lumivo::fuzz
