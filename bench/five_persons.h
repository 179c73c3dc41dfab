// The set-up the anniversary benchmarks share: Japanese date texts and a full five-person table.
#pragma once

#include <vector>

#include "calendar/anniversary_list.h"
#include "calendar/day_serial.h"
#include "platform/text/cp932.h"
#include "tests/support/date_texts.h"

namespace lumivo::bench {

inline std::vector<AnniversaryPerson> FivePersons() {
    return {
        {Sjis("太郎くん"), "1990/5/22"},    {Sjis("次郎くん"), "1993/5/4"},
        {Sjis("花子ちゃん"), "1995/12/25"}, {Sjis("一郎"), "1960/2/29"},
        {Sjis("桜"), "2004/4/1"},
    };
}

// What the anniversary benchmarks start from: the Japanese texts installed, the five persons and
// the first day of their year of anniversaries.
struct FivePersonYear {
    FivePersonYear() { testing::InstallJapaneseDateTexts(); }

    std::vector<AnniversaryPerson> persons = FivePersons();
    DaySerial from = EncodeDay(2005, 1, 1);
};

}  // namespace lumivo::bench
