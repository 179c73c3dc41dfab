#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumivo {

// Pattern-driven number text ("##,###", "##,##0", " #,0日め", ...). Throws EConvertError
// "Format string too long" for a pattern of more than 224 bytes.
std::string FormatNumber(std::string_view pattern, double value);

// Plain decimal digits, "-" for negatives, no grouping.
std::string IntegerText(std::int32_t value);

// Copies the template; "%%" writes "%", "%d" writes IntegerText(value).
std::string FormatTemplate(std::string_view templ, std::int32_t value);

// Decimal (with sign) or hexadecimal ("$", "x", "0x") text; leading blanks skipped.
// Throws EConvertError "'%s' is not a valid integer value".
std::int32_t ParseInteger(std::string_view text);

}  // namespace lumivo
