#pragma once

#include <string>
#include <string_view>

namespace lumivo {

// Letter case of ASCII only: "A".."Z" and "a".."z" fold, every other byte (the bytes of
// two-byte Shift-JIS characters included) stays as it is. It lives here, in the lowest layer,
// so that the settings file, the date texts and the file commands share it.

constexpr char AsciiLowerCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string AsciiLowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = AsciiLowerCase(c);
    }
    return lower;
}

constexpr bool SameIgnoringAsciiCase(char a, char b) {
    return AsciiLowerCase(a) == AsciiLowerCase(b);
}

constexpr bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!SameIgnoringAsciiCase(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace lumivo
