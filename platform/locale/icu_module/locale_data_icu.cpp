#include "platform/locale/icu_module/locale_data_icu.h"

#include <unicode/resbund.h>
#include <unicode/ucal.h>
#include <unicode/uchar.h>
#include <unicode/uenum.h>
#include <unicode/ures.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/locale/tentative_era.h"
#include "platform/text/cp932.h"
#include "platform/time/civil_date.h"

namespace lumivo {
namespace {

std::string ToCp932(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return Utf8ToCp932(utf8);
}

// A separator is one byte: space-like characters become a blank, a character without a
// single-byte form gives none (the caller's fall-back applies).
std::string SeparatorText(const icu::UnicodeString& text) {
    if (text.length() == 0) {
        return {};
    }
    UChar32 first = text.char32At(0);
    if (u_charType(first) == U_SPACE_SEPARATOR) {
        return " ";
    }
    std::string bytes = ToCp932(icu::UnicodeString(first));
    if (bytes.size() != 1 || (bytes == "?" && first != u'?')) {
        return {};
    }
    return bytes;
}

// Names of the Gregorian calendar in the form used within dates, e.g. "dayNames" "wide".
template <std::size_t N>
void CopyNames(icu::ResourceBundle& calendar, const char* kind, const char* width,
               std::array<std::string, N>& out) {
    UErrorCode status = U_ZERO_ERROR;
    icu::ResourceBundle names = calendar.getWithFallback(kind, status)
                                    .getWithFallback("format", status)
                                    .getWithFallback(width, status);
    for (std::size_t i = 0; U_SUCCESS(status) && i < N; ++i) {
        const auto index = static_cast<int32_t>(i);
        if (index < names.getSize()) {
            icu::UnicodeString name = names.getStringEx(index, status);
            if (U_SUCCESS(status)) {
                out[i] = ToCp932(name);
            }
        }
    }
}

// --- ICU date patterns in the program's own pattern letters -----------------------------------

void AppendLiteral(const std::string& literal, std::string& out) {
    if (literal.empty()) {
        return;
    }
    bool plain = true;
    for (unsigned char c : literal) {
        plain = plain && c < 0x80 && !std::isalpha(c) && c != '"' && c != '\'';
    }
    if (plain) {
        out += literal;
    } else if (literal.find('"') == std::string::npos) {
        out += '"' + literal + '"';
    } else {
        out += '\'' + literal + '\'';
    }
}

std::string FieldInProgramLetters(char16_t letter, int count) {
    auto byCount = [count](const char* one, const char* two, const char* more = nullptr,
                           const char* most = nullptr) -> std::string {
        if (count == 1)
            return one;
        if (count == 2 || more == nullptr)
            return two;
        if (count == 3 || most == nullptr)
            return more;
        return most;
    };
    switch (letter) {
        case u'y':
        case u'u':
            return count == 2 ? "yy" : "yyyy";
        case u'M':
        case u'L':
            return byCount("m", "mm", "mmm", "mmmm");
        case u'd':
            return byCount("d", "dd");
        case u'E':
        case u'c':
        case u'e':
            return count >= 4 ? "dddd" : "ddd";
        case u'H':
        case u'k':
        case u'h':
        case u'K':
            return byCount("h", "hh");
        case u'm':
            return byCount("n", "nn");
        case u's':
            return byCount("s", "ss");
        case u'S':
            return byCount("z", "zzz");
        case u'a':
        case u'b':
        case u'B':
            return "ampm";
        case u'G':
            return "gg";
        default:  // time zones and fields the program's formatter has no letter for
            return {};
    }
}

std::string TrimAsciiBlanks(const std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Best effort: fields, quoted literals and other characters of an ICU pattern, rewritten in the
// letters of the program's date formatter.
std::string ProgramPattern(const icu::UnicodeString& icu) {
    std::string out;
    icu::UnicodeString literal;
    auto flushLiteral = [&] {
        // Space-like characters (ICU puts narrow no-break spaces before AM/PM) become blanks.
        for (int32_t k = 0; k < literal.length(); ++k) {
            if (u_charType(literal.charAt(k)) == U_SPACE_SEPARATOR) {
                literal.setCharAt(k, u' ');
            }
        }
        AppendLiteral(ToCp932(literal), out);
        literal.remove();
    };
    int32_t i = 0;
    while (i < icu.length()) {
        char16_t c = icu.charAt(i);
        if (c == u'\'') {
            int32_t end = i + 1;
            if (end < icu.length() && icu.charAt(end) == u'\'') {
                literal += u'\'';
                i = end + 1;
                continue;
            }
            while (end < icu.length()) {
                if (icu.charAt(end) == u'\'') {
                    if (end + 1 < icu.length() && icu.charAt(end + 1) == u'\'') {
                        literal += u'\'';
                        end += 2;
                        continue;
                    }
                    break;
                }
                literal += icu.charAt(end);
                ++end;
            }
            i = end + 1;
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            int32_t end = i;
            while (end < icu.length() && icu.charAt(end) == c) {
                ++end;
            }
            flushLiteral();
            out += FieldInProgramLetters(c, end - i);
            i = end;
        } else {
            literal += c;
            ++i;
        }
    }
    flushLiteral();
    return TrimAsciiBlanks(out);
}

// The first character of a pattern that is neither a field letter nor a quote.
std::string PatternSeparator(const icu::UnicodeString& icu) {
    for (int32_t i = 0; i < icu.length(); ++i) {
        char16_t c = icu.charAt(i);
        bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        if (!letter && c != u'\'') {
            return SeparatorText(icu::UnicodeString(c));
        }
    }
    return {};
}

// The calendar the locale uses by default ("gregorian" for most, "buddhist" for th_TH...).
std::string DefaultCalendarType(const char* localeName) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UEnumeration, decltype(&uenum_close)> types(
        ucal_getKeywordValuesForLocale("calendar", localeName, true, &status), &uenum_close);
    const char* first = U_SUCCESS(status) ? uenum_next(types.get(), nullptr, &status) : nullptr;
    return U_SUCCESS(status) && first != nullptr ? first : "gregorian";
}

// The date and time patterns are read from the locale's calendar data rather than through
// DateFormat objects, which would also build a calendar and number formats for each pattern.
// The list holds the time patterns full, long, medium, short, then the date patterns in the
// same order; an entry may be a pattern with its field overrides, the pattern coming first.
class PatternList {
  public:
    explicit PatternList(const char* localeName) {
        UErrorCode status = U_ZERO_ERROR;
        const std::string type = DefaultCalendarType(localeName);
        icu::ResourceBundle root(nullptr, icu::Locale(localeName), status);
        icu::ResourceBundle calendars = root.getWithFallback("calendar", status);
        icu::ResourceBundle calendar = calendars.getWithFallback(type.c_str(), status);
        icu::ResourceBundle list = calendar.getWithFallback("DateTimePatterns", status);
        if (U_SUCCESS(status)) {
            list_ = std::make_unique<icu::ResourceBundle>(list);
        }
    }

    icu::UnicodeString Pattern(int32_t index) const {
        if (list_ == nullptr || index >= list_->getSize()) {
            return {};
        }
        UErrorCode status = U_ZERO_ERROR;
        icu::ResourceBundle entry = list_->get(index, status);
        if (U_SUCCESS(status) && entry.getType() == URES_ARRAY) {
            entry = entry.get(0, status);
        }
        icu::UnicodeString pattern = U_SUCCESS(status) ? entry.getString(status) : u"";
        return U_SUCCESS(status) ? pattern : icu::UnicodeString();
    }

  private:
    std::unique_ptr<icu::ResourceBundle> list_;
};

void LoadFormats(const char* localeName, LocaleData& data) {
    enum { kMediumTime = 2, kShortTime = 3, kLongDate = 5, kShortDate = 7 };
    const PatternList patterns(localeName);
    icu::UnicodeString shortDate = patterns.Pattern(kShortDate);
    data.shortDateFormat = ProgramPattern(shortDate);
    data.dateSeparator = PatternSeparator(shortDate);
    icu::UnicodeString shortTime = patterns.Pattern(kShortTime);
    data.shortTimeFormat = ProgramPattern(shortTime);
    data.timeSeparator = PatternSeparator(shortTime);
    data.longDateFormat = ProgramPattern(patterns.Pattern(kLongDate));
    data.longTimeFormat = ProgramPattern(patterns.Pattern(kMediumTime));
}

// Read from the locale's calendar data: DateFormatSymbols would load every name of every width.
void LoadNames(const icu::Locale& locale, LocaleData& data) {
    UErrorCode status = U_ZERO_ERROR;
    icu::ResourceBundle gregorian = icu::ResourceBundle(nullptr, locale, status)
                                        .getWithFallback("calendar", status)
                                        .getWithFallback("gregorian", status);
    if (U_FAILURE(status)) {
        return;
    }
    CopyNames(gregorian, "dayNames", "abbreviated", data.shortDayNames);  // Sunday first
    CopyNames(gregorian, "dayNames", "wide", data.longDayNames);
    CopyNames(gregorian, "monthNames", "abbreviated", data.shortMonthNames);
    CopyNames(gregorian, "monthNames", "wide", data.longMonthNames);
    icu::ResourceBundle markers = gregorian.getWithFallback("AmPmMarkers", status);
    if (U_SUCCESS(status) && markers.getSize() >= 2) {
        icu::UnicodeString am = markers.getStringEx(0, status);
        icu::UnicodeString pm = markers.getStringEx(1, status);
        if (U_SUCCESS(status)) {
            data.amMarker = ToCp932(am);
            data.pmMarker = ToCp932(pm);
        }
    }
}

// A number symbol of the locale's numbering system, else of the Latin digits' one, read from
// the locale's number data (DecimalFormatSymbols would load every symbol and the numbering
// systems' data).
std::string NumberSymbol(icu::ResourceBundle& numberElements, const std::string& system,
                         const char* key) {
    for (const std::string& name : {system, std::string("latn")}) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeString text = numberElements.getWithFallback(name.c_str(), status)
                                      .getWithFallback("symbols", status)
                                      .getWithFallback(key, status)
                                      .getString(status);
        if (U_SUCCESS(status)) {
            return SeparatorText(text);
        }
    }
    return {};
}

void LoadNumberSeparators(const icu::Locale& locale, LocaleData& data) {
    UErrorCode status = U_ZERO_ERROR;
    icu::ResourceBundle numberElements =
        icu::ResourceBundle(nullptr, locale, status).getWithFallback("NumberElements", status);
    if (U_FAILURE(status)) {
        return;
    }
    std::string system;
    numberElements.getWithFallback("default", status).getString(status).toUTF8String(system);
    if (U_FAILURE(status)) {
        system = "latn";
    }
    data.decimalSeparator = NumberSymbol(numberElements, system, "decimal");
    data.thousandSeparator = NumberSymbol(numberElements, system, "group");
}

// --- The Japanese era calendar ----------------------------------------------------------------

using Bundle = std::unique_ptr<UResourceBundle, decltype(&ures_close)>;

Bundle Child(const Bundle& parent, const char* key) {
    UErrorCode status = U_ZERO_ERROR;
    Bundle child(parent ? ures_getByKey(parent.get(), key, nullptr, &status) : nullptr,
                 &ures_close);
    if (U_FAILURE(status)) {
        child.reset();
    }
    return child;
}

// An era of the Japanese calendar as ICU's calendar data describe it: its index (the index of
// its name) and its first day.
struct EraRule {
    int32_t index;
    std::int64_t firstDay;
};

// The eras the calendar uses from the day `since` on, ascending by index, read from ICU's calendar
// data as ICU's Japanese calendar reads them: an era marked as not yet named only where the
// environment asks for it.
std::vector<EraRule> JapaneseEraRules(std::int64_t since) {
    UErrorCode openStatus = U_ZERO_ERROR;
    Bundle supplemental(ures_openDirect(nullptr, "supplementalData", &openStatus), &ures_close);
    if (U_FAILURE(openStatus)) {
        return {};
    }
    const Bundle eras = Child(Child(Child(supplemental, "calendarData"), "japanese"), "eras");
    if (!eras) {
        return {};
    }
    const bool tentative = TentativeEraAsked();
    std::vector<EraRule> rules;
    // Eras are keyed by their index; read from the latest back to the one in force at `since`.
    for (int32_t index = ures_getSize(eras.get()) - 1; index >= 0; --index) {
        const Bundle era = Child(eras, std::to_string(index).c_str());
        const Bundle start = Child(era, "start");
        const Bundle named = Child(era, "named");
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        const int32_t* ymd = start ? ures_getIntVector(start.get(), &length, &status) : nullptr;
        if (ymd == nullptr || length < 3 || U_FAILURE(status)) {
            continue;
        }
        if (named && !tentative) {
            int32_t textLength = 0;
            const UChar* text = ures_getString(named.get(), &textLength, &status);
            if (U_SUCCESS(status) && icu::UnicodeString(text, textLength) == u"false") {
                continue;
            }
        }
        rules.push_back({index, DaysFromCivil(ymd[0], ymd[1], ymd[2])});
        if (rules.back().firstDay <= since) {
            break;
        }
    }
    std::reverse(rules.begin(), rules.end());
    return rules;
}

// The first day of each era from 明治 (the era in force at the end of 1868) on.
std::vector<EraStart> JapaneseEras() {
    const std::int64_t endOf1868 = DaysFromCivil(1868, 12, 31);
    const std::vector<EraRule> rules = JapaneseEraRules(endOf1868);
    const std::int64_t lastDay = DaysFromCivil(9999, 12, 31);
    auto first = std::find_if(rules.rbegin(), rules.rend(),
                              [&](const EraRule& rule) { return rule.firstDay <= endOf1868; });
    if (first == rules.rend()) {
        return {};
    }

    // The full era names, as a date format shows them.
    UErrorCode status = U_ZERO_ERROR;
    icu::ResourceBundle names = icu::ResourceBundle(nullptr, icu::Locale("ja_JP"), status)
                                    .getWithFallback("calendar", status)
                                    .getWithFallback("japanese", status)
                                    .getWithFallback("eras", status)
                                    .getWithFallback("wide", status);
    const int32_t nameCount = U_SUCCESS(status) ? names.getSize() : 0;

    std::vector<EraStart> eras;
    for (auto rule = first.base() - 1; rule != rules.end() && rule->firstDay <= lastDay; ++rule) {
        EraStart start{CivilFromDays(rule->firstDay), {}};
        if (rule->index < nameCount) {
            UErrorCode nameStatus = U_ZERO_ERROR;
            icu::UnicodeString name = names.getStringEx(rule->index, nameStatus);
            if (U_SUCCESS(nameStatus)) {
                start.name = ToCp932(name);
            }
        }
        eras.push_back(std::move(start));
    }
    return eras;
}

}  // namespace

LocaleData LoadLocaleDataFromIcu(const std::string& localeName) {
    LocaleData data;
    if (localeName.empty()) {
        return data;
    }
    icu::Locale locale(localeName.c_str());
    if (locale.isBogus()) {
        return data;
    }
    data.localeName = localeName;
    data.japanese = std::string(locale.getLanguage()) == "ja";
    LoadNames(locale, data);
    LoadNumberSeparators(locale, data);
    LoadFormats(locale.getName(), data);
    if (data.japanese) {
        data.eras = JapaneseEras();
    }
    return data;
}

}  // namespace lumivo
