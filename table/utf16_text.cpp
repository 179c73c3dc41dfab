#include "table/utf16_text.h"

#include "platform/text/utf8.h"

namespace lumivo {
namespace {

constexpr char32_t kTab = 0x09;
constexpr char32_t kLf = 0x0A;
constexpr char32_t kCr = 0x0D;
constexpr char32_t kComma = 0x2C;

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

char32_t UnitAt(std::string_view bytes, std::size_t pos, Utf16Order order) {
    const auto first = static_cast<unsigned char>(bytes[pos]);
    const auto second = static_cast<unsigned char>(bytes[pos + 1]);
    return order == Utf16Order::LittleEndian ? (char32_t{second} << 8) | first
                                             : (char32_t{first} << 8) | second;
}

// Whether head, read in this order, looks like the start of a table file in UTF-16. A high
// surrogate or half a unit at the very end may be cut off by the sample's edge.
bool ReadsAsTableText(std::string_view head, Utf16Order order) {
    bool separated = false;
    bool afterHigh = false;
    for (std::size_t pos = 0; pos + 1 < head.size(); pos += 2) {
        const char32_t unit = UnitAt(head, pos, order);
        if (afterHigh != IsLowSurrogate(unit)) {
            return false;
        }
        afterHigh = IsHighSurrogate(unit);
        if (unit < 0x20 && unit != kTab && unit != kLf && unit != kCr) {
            return false;  // U+0000 included
        }
        separated = separated || unit == kLf || unit == kCr || unit == kComma;
    }
    return separated;
}

}  // namespace

Utf16Start Utf16StartOf(std::string_view head) {
    head = head.substr(0, kUtf16SampleBytes);
    // Text in UTF-16 has 0x00 bytes (every comma and line break has one); the code page 932
    // text of a table, and so every save, has none.
    if (head.find('\0') == std::string_view::npos) {
        return {};
    }
    if (head.starts_with("\xFF\xFE")) {
        return {Utf16Order::LittleEndian, 2};
    }
    if (head.starts_with("\xFE\xFF")) {
        return {Utf16Order::BigEndian, 2};
    }
    const bool little = ReadsAsTableText(head, Utf16Order::LittleEndian);
    const bool big = ReadsAsTableText(head, Utf16Order::BigEndian);
    if (little == big) {
        return {};
    }
    return {little ? Utf16Order::LittleEndian : Utf16Order::BigEndian, 0};
}

bool Utf16Decoder::decode(std::string_view bytes, std::string& utf8) {
    std::size_t pos = 0;
    if (haveOddByte_ && !bytes.empty() && !failed_) {
        const char pair[2] = {static_cast<char>(oddByte_), bytes.front()};
        haveOddByte_ = false;
        pos = 1;
        if (!take(UnitAt(std::string_view(pair, 2), 0, order_), utf8)) {
            return false;
        }
    }
    for (; pos + 1 < bytes.size() && !failed_; pos += 2) {
        if (!take(UnitAt(bytes, pos, order_), utf8)) {
            return false;
        }
    }
    if (pos < bytes.size() && !failed_) {
        haveOddByte_ = true;
        oddByte_ = static_cast<unsigned char>(bytes[pos]);
    }
    return !failed_;
}

bool Utf16Decoder::take(char32_t unit, std::string& utf8) {
    const bool high = IsHighSurrogate(unit);
    const bool low = IsLowSurrogate(unit);
    if (unit == 0 || (highSurrogate_ != 0) != low) {
        failed_ = true;
        return false;
    }
    if (high) {
        highSurrogate_ = unit;
        return true;
    }
    if (low) {
        AppendUtf8(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00), utf8);
        highSurrogate_ = 0;
        return true;
    }
    AppendUtf8(unit, utf8);
    return true;
}

}  // namespace lumivo
