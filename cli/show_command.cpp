/*
 * Prints what the show command tells about a birthday: the birthday operand, the optional --on
 * date and the optional --day number are each evaluated inside About with the argument's name,
 * then the person's texts, plus the day number's texts when asked for, are written as JSON or as
 * plain lines.
 */
#include <cstdint>
#include <optional>

#include "calendar/person_texts.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/date_argument.h"
#include "cli/json_text.h"
#include "cli/output.h"

namespace lumivo::cli {
namespace {

std::vector<std::string> Lines(const PersonTexts& person,
                               const std::optional<DayNumberTexts>& day) {
    // Four lines always, three more for a day number; JSON and plain output take the same lines in
    // this order.
    std::vector<std::string> lines = {person.referenceLine, person.birthdayDate,
                                      person.animalAndSign, person.dayCount};
    if (day) {
        lines.insert(lines.end(), {day->field, day->ageLabel, day->dateLine});
    }
    return lines;
}

}  // namespace

DaySerial ReferenceDate(const Arguments& args) {
    // Without --on the reference date is today.
    return args.on ? About("--on", [&] { return ParseDateArgument(*args.on); }) : Today();
}

void RunShow(const Arguments& args, OutputFile& out) {
    const std::optional<std::int32_t> n = args.day;
    const DaySerial currentDate = ReferenceDate(args);
    // An absent --sign is passed as an empty text.
    const std::string sign = args.sign ? FromArgument(*args.sign) : std::string();
    const DaySerial birthday =
        About("BIRTHDAY", [&] { return ParseDateArgument(args.operands[0]); });
    const PersonTexts person = DescribePerson(birthday, sign, currentDate);
    std::optional<DayNumberTexts> day;
    if (n) {
        // Works from the birthday that DescribePerson returns, not from the parsed operand.
        day = About("--day", [&] { return DescribeDayNumber(person.birthday, *n, currentDate); });
    }
    if (args.format == OutputFormat::Json) {
        out << PersonJson(person, currentDate, n, day, Lines(person, day));
        return;
    }
    for (const std::string& line : Lines(person, day)) {
        PrintLine(out, line);
    }
}

}  // namespace lumivo::cli
