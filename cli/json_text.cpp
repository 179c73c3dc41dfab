#include "cli/json_text.h"

#include <cstdio>

#include "calendar/birthday.h"
#include "cli/date_argument.h"
#include "platform/text/cp932.h"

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

// A piece of a code page 932 text is converted at a time, so that a huge cell is never held
// a second time in UTF-8.
constexpr std::size_t kPieceBytes = 64 * 1024;

// Whether the two bytes at `at`, a lead byte and the byte after it, make one character: the
// converter makes a pair it does not know into the two bytes converted one by one.
bool IsPair(std::string_view cp932, std::size_t at) {
    if (at + 1 >= cp932.size()) {
        return false;
    }
    const std::string apart =
        Cp932ToUtf8(cp932.substr(at, 1)) + Cp932ToUtf8(cp932.substr(at + 1, 1));
    return Cp932ToUtf8(cp932.substr(at, 2)) != apart;
}

// Where the first piece of cp932 ends without cutting a character: after its last byte that is
// no lead byte, which always ends a character. Only a piece of lead bytes alone needs telling
// which of them pair up.
std::size_t PieceEnd(std::string_view cp932) {
    if (cp932.size() <= kPieceBytes) {
        return cp932.size();
    }
    for (std::size_t end = kPieceBytes; end > 0; --end) {
        if (!IsLeadByte(static_cast<unsigned char>(cp932[end - 1]))) {
            return end;
        }
    }
    std::size_t at = 0;
    while (at < kPieceBytes) {
        at += IsPair(cp932, at) ? 2 : 1;
    }
    return at;
}

// The text of a code page 932 cell inside a JSON string, written a piece at a time.
void WriteJsonText(OutputFile& out, std::string_view cp932) {
    while (!cp932.empty()) {
        const std::size_t end = PieceEnd(cp932);
        out << JsonEscaped(Cp932ToUtf8(cp932.substr(0, end)));
        cp932.remove_prefix(end);
    }
}

}  // namespace

std::string JsonEscaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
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
    return out;
}

std::string JsonString(std::string_view utf8) {
    return '"' + JsonEscaped(utf8) + '"';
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

void WriteTableJson(OutputFile& out, const PersonTable& table) {
    for (int row = 0; row < PersonTable::kRows; ++row) {
        out << (row == 0 ? "[[" : ",\n [");
        for (int column = 0; column < PersonTable::kColumns; ++column) {
            out << (column > 0 ? ",\"" : "\"");
            WriteJsonText(out, table.cell(row, column));
            out << '"';
        }
        out << ']';
    }
    out << "]\n";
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

std::string RemindersJson(const std::vector<DueReminder>& said,
                          const std::vector<std::string>& lines) {
    std::string out = "[";
    for (std::size_t i = 0; i < said.size(); ++i) {
        const Anniversary& entry = said[i].anniversary;
        out += out.size() > 1 ? ",\n " : "";
        out += JsonObject({
            {"date", JsonString(IsoDate(static_cast<DaySerial>(entry.day)))},
            {"name", Text(said[i].name)},
            {"kind", JsonString(KindName(entry.kind))},
            {"dayNumber", Number(entry.dayNumber)},
            {"age", Number(entry.age)},
            {"daysAway", std::to_string(said[i].daysAway)},
            {"missed", said[i].daysAway < 0 ? "true" : "false"},
            {"text", Text(lines[i])},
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
