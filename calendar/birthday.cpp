/*
 * Derives the figures shown for a birth date: day of life, age in years and months, twelve-year
 * animal and western zodiac sign. The sign and animal texts are converted to code page 932 once,
 * on first use, and kept in function-local static tables indexed like the constexpr source arrays.
 */
#include "calendar/birthday.h"

#include <array>
#include <string_view>

#include "platform/text/cp932.h"

namespace lumivo {
namespace {

// An inclusive range of month*100+day values. The first and last rows of the table share a name
// because that sign spans the year end.
struct SignRange {
    std::int32_t from;
    std::int32_t to;
    std::string_view name;
};

constexpr std::array<SignRange, 13> kSigns = {{
    {101, 119, "山羊(やぎ)"},
    {120, 218, "水瓶(みずがめ)"},
    {219, 320, "魚(うお)"},
    {321, 419, "牡羊(おひつじ)"},
    {420, 520, "牡牛(おうし)"},
    {521, 621, "双子(ふたご)"},
    {622, 722, "蟹(かに)"},
    {723, 821, "獅子(しし)"},
    {822, 922, "乙女(おとめ)"},
    {923, 1023, "天秤(てんびん)"},
    {1024, 1122, "蠍(さそり)"},
    {1123, 1221, "射手(いて)"},
    {1222, 1231, "山羊(やぎ)"},
}};

// Index = (year + 8) mod 12; the dots are half-width.
constexpr std::array<std::string_view, 12> kAnimals = {
    "子(ね･ねずみ)", "丑(うし)",   "寅(とら)", "卯(う･うさぎ)", "辰(たつ)", "巳(み･へび)",
    "午(うま)",      "未(ひつじ)", "申(さる)", "酉(とり)",      "戌(いぬ)", "亥(い･いのしし)",
};

const std::string& SignText(std::int32_t monthDay) {
    static const auto texts = [] {
        std::array<std::string, kSigns.size()> converted;
        for (std::size_t i = 0; i < kSigns.size(); ++i) {
            converted[i] = Sjis(kSigns[i].name) + Sjis("座");
        }
        return converted;
    }();
    static const std::string unknown = Sjis("？？座");
    // Linear search over the inclusive ranges: 3 April gives 403, which lies inside 321..419. A
    // value outside every range, such as one with month 0, gets the question-mark text.
    for (std::size_t i = 0; i < kSigns.size(); ++i) {
        if (monthDay >= kSigns[i].from && monthDay <= kSigns[i].to) {
            return texts[i];
        }
    }
    return unknown;
}

}  // namespace

std::int32_t DaysLivedOn(DaySerial birthday, DaySerial date) {
    // The low 32 bits of the truncated difference, as a 32-bit variable would keep them.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(WholeDays(date - birthday + 1)));
}

void NormalizeAge(Age& age) {
    if (age.months < 0) {
        age.years -= 1;
        age.months += 12;
    }
}

Age ComputeAge(DaySerial birthday, DaySerial date) {
    const CivilDate born = DecodeDay(birthday);
    const CivilDate on = DecodeDay(date);
    Age age;
    // Example: born 2000-05-20, on 2010-03-10 gives 10 years and -2 months, normalized to 9 and
    // 10. The earlier day of month then drops one more month, giving 9 years 9 months.
    age.years = static_cast<std::int32_t>(on.year) - static_cast<std::int32_t>(born.year);
    age.months = static_cast<std::int32_t>(on.month) - static_cast<std::int32_t>(born.month);
    NormalizeAge(age);
    // No correction for month lengths: a new month starts on the birthday's day number.
    if (on.day < born.day) {
        age.months -= 1;
        NormalizeAge(age);
    }
    return age;
}

std::string EtoOf(DaySerial date) {
    static const auto texts = [] {
        std::array<std::string, kAnimals.size()> converted;
        for (std::size_t i = 0; i < kAnimals.size(); ++i) {
            converted[i] = Sjis(kAnimals[i]) + Sjis("年");
        }
        return converted;
    }();
    return texts[(YearOfDay(date) + 8) % 12];
}

std::string ConstellationOf(DaySerial date) {
    const CivilDate day = DecodeDay(date);
    return SignText(day.month * 100 + day.day);
}

DaySerial DateOfDay(DaySerial birthday, std::int32_t n) {
    // Inverse of DaysLivedOn: day 1 is the birthday itself, so n = 100 lands 99 days after it.
    return birthday + n - 1;
}

}  // namespace lumivo
