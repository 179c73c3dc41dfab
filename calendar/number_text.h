#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumivo {

struct DateTextSettings;

// Pattern-driven number text ("##,###", "##,##0", " #,0日め", ...) with the settings' thousands
// and decimal separators. Throws EConvertError "Format string too long" for a pattern of more
// than 224 bytes.
std::string FormatNumber(std::string_view pattern, double value, const DateTextSettings& settings);

// The same with the settings in force (CurrentDateTextSettings).
std::string FormatNumber(std::string_view pattern, double value);

// Plain decimal digits, "-" for negatives, no grouping.
std::string IntegerText(std::int32_t value);

// Copies the template; "%%" writes "%", "%d" writes IntegerText(value).
std::string FormatTemplate(std::string_view templ, std::int32_t value);

// Decimal (with sign) or hexadecimal ("$", "x", "0x") text; leading parser spaces skipped.
// Throws EConvertError "'%s' is not a valid integer value".
std::int32_t ParseInteger(std::string_view text);

}  // namespace lumivo
