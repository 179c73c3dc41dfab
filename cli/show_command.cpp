#include <cstdint>
#include <optional>
#include <ostream>

#include "calendar/date_parse.h"
#include "calendar/number_text.h"
#include "calendar/person_texts.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "platform/app_error.h"
#include "platform/cp932.h"

namespace lumivo::cli {
namespace {

constexpr std::int32_t kLastDayNumber = 32767;

std::optional<std::int32_t> DayNumber(const Arguments& args) {
    if (!args.day) {
        return std::nullopt;
    }
    const std::int32_t n = ParseInteger(FromArgument(*args.day));
    if (n < 1 || n > kLastDayNumber) {
        throw AppError(Sjis("日数は1～32767 の範囲で指定して下さい"));
    }
    return n;
}

}  // namespace

DaySerial ReferenceDate(const Arguments& args) {
    return args.on ? ParseDate(FromArgument(*args.on)) : Today();
}

void RunShow(const Arguments& args, std::ostream& out) {
    const std::optional<std::int32_t> n = DayNumber(args);
    const DaySerial currentDate = ReferenceDate(args);
    const std::string sign = args.sign ? FromArgument(*args.sign) : std::string();
    const PersonTexts person = DescribePerson(FromArgument(args.operands[0]), sign, currentDate);
    std::optional<DayNumberTexts> day;
    if (n) {
        day = DescribeDayNumber(person.birthday, *n, currentDate);
    }
    PrintLine(out, person.referenceLine);
    PrintLine(out, person.birthdayDate);
    PrintLine(out, person.animalAndSign);
    PrintLine(out, person.dayCount);
    if (day) {
        PrintLine(out, day->field);
        PrintLine(out, day->ageLabel);
        PrintLine(out, day->dateLine);
    }
}

}  // namespace lumivo::cli
