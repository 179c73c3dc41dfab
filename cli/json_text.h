#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calendar/anniversary_list.h"
#include "calendar/person_texts.h"
#include "calendar/reminders.h"
#include "cli/output.h"
#include "table/person_table.h"

namespace lumivo::cli {

// A UTF-8 text escaped for the inside of a JSON string: '"', '\\', C0 characters and DEL.
std::string JsonEscaped(std::string_view utf8);

// A UTF-8 text as a JSON string literal, quotes included.
std::string JsonString(std::string_view utf8);

// Members as one JSON object on one line: {"key": value, ...}; values are JSON already.
std::string JsonObject(const std::vector<std::pair<std::string_view, std::string>>& members);

// Writes the six rows as a JSON array of six arrays of four strings, one row per line. Written
// as it is made: a huge cell is never held again in UTF-8 or in JSON form.
void WriteTableJson(OutputFile& out, const PersonTable& table);

// The anniversaries as one JSON array, one object per line: date (ISO), name, kind ("hundredth"
// or "birthday"), dayNumber, age and text (the list's line).
std::string AnniversariesJson(const std::vector<Anniversary>& list,
                              const std::vector<AnniversaryPerson>& persons);

// The reminders of a run as one JSON array, one object per line: date (ISO), name, kind,
// dayNumber, age, daysAway (negative for a day past), missed and text (lines[i], the reminder's
// line).
std::string RemindersJson(const std::vector<DueReminder>& said,
                          const std::vector<std::string>& lines);

// The figures of show as one JSON object: on, birthday (ISO dates), dayNumber, age {years,
// months}, animal, sign, lines (the texts), and with day n (described in day) also day
// {dayNumber, date, age}.
std::string PersonJson(const PersonTexts& person, DaySerial currentDate,
                       std::optional<std::int32_t> n, const std::optional<DayNumberTexts>& day,
                       const std::vector<std::string>& lines);

}  // namespace lumivo::cli
