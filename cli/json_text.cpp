#include "cli/json_text.h"

#include <cstdio>

#include "calendar/birthday.h"
#include "cli/date_argument.h"
#include "platform/cp932.h"

namespace lumivo::cli {
namespace {

std::string Text(std::string_view cp932) {
    return JsonString(Cp932ToUtf8(cp932));
}

std::string Number(std::int32_t n) {
    return std::to_string(n);
}

std::string AgeJson(const Age& age) {
    return JsonObject({{"years", Number(age.years)}, {"months", Number(age.months)}});
}

const char* KindName(AnniversaryKind kind) {
    return kind == AnniversaryKind::Birthday ? "birthday" : "hundredth";
}

}  // namespace

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out.append(escaped);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

std::string JsonObject(const std::vector<std::pair<std::string_view, std::string>>& members) {
    std::string out = "{";
    for (const auto& [key, value] : members) {
        if (out.size() > 1) {
            out += ", ";
        }
        out += JsonString(key) + ": " + value;
    }
    out += "}";
    return out;
}

std::string TableJson(const PersonTable& table) {
    std::string out = "[";
    for (int row = 0; row < PersonTable::kRows; ++row) {
        out.append(row == 0 ? "[" : ",\n [");
        for (int column = 0; column < PersonTable::kColumns; ++column) {
            if (column > 0) {
                out.push_back(',');
            }
            out.append(JsonString(Cp932ToUtf8(table.cell(row, column))));
        }
        out.push_back(']');
    }
    out.append("]\n");
    return out;
}

std::string AnniversariesJson(const std::vector<Anniversary>& list,
                              const std::vector<AnniversaryPerson>& persons) {
    std::string out = "[";
    for (const Anniversary& entry : list) {
        out += out.size() > 1 ? ",\n " : "";
        out += JsonObject({
            {"date", JsonString(IsoDate(static_cast<DaySerial>(entry.day)))},
            {"name", Text(persons[entry.person].name)},
            {"kind", JsonString(KindName(entry.kind))},
            {"dayNumber", Number(entry.dayNumber)},
            {"age", Number(entry.age)},
            {"text", Text(entry.line)},
        });
    }
    out += "]\n";
    return out;
}

std::string PersonJson(const PersonTexts& person, DaySerial currentDate,
                       std::optional<std::int32_t> n, const std::optional<DayNumberTexts>& day,
                       const std::vector<std::string>& lines) {
    std::string lineArray = "[";
    for (const std::string& line : lines) {
        lineArray += (lineArray.size() > 1 ? ", " : "") + Text(line);
    }
    lineArray += "]";
    std::vector<std::pair<std::string_view, std::string>> members = {
        {"on", JsonString(IsoDate(currentDate))},
        {"birthday", JsonString(IsoDate(person.birthday))},
        {"dayNumber", Number(person.daysLived)},
        {"age", AgeJson(person.age)},
        {"animal", Text(person.animal)},
        {"sign", Text(person.sign)},
    };
    if (n && day) {
        members.push_back({"day", JsonObject({{"dayNumber", Number(*n)},
                                              {"date", JsonString(IsoDate(day->date))},
                                              {"age", AgeJson(day->age)}})});
    }
    members.push_back({"lines", lineArray});
    return JsonObject(members) + "\n";
}

}  // namespace lumivo::cli
