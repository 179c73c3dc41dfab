#pragma once

#include <limits.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace lumivo {

// What a second start asks of the running instance: to come to the front, or to take a table
// file as if it had been dropped on its window.
struct HandOverMessage {
    enum class Kind { Activate, OpenFile };
    Kind kind = Kind::Activate;
    std::string path;  // OpenFile: an absolute path, bytes as the system names them

    bool operator==(const HandOverMessage&) const = default;
};

// One message per connection, in bytes:
//   "LMV1"   magic and version
//   kind     'A' (activate, no path) or 'F' (open file)
//   length   the path's length, 2 bytes, most significant first
//   path     length bytes: absolute, no NUL, at most PATH_MAX bytes
// The running side answers a message it takes with the single byte kHandOverAck.
inline constexpr std::size_t kHandOverHeaderSize = 7;
inline constexpr std::size_t kLongestHandOverPath = PATH_MAX;
inline constexpr std::size_t kLongestHandOver = kHandOverHeaderSize + kLongestHandOverPath;
inline constexpr char kHandOverAck = 'K';

// The bytes of message; empty when it cannot be sent (a path that is not absolute, holds a NUL
// or is longer than kLongestHandOverPath).
std::string EncodeHandOver(const HandOverMessage& message);

// What the bytes received so far on one connection amount to. NeedMore: a well-formed start of
// a message; Refused: never a message, whatever follows (wrong magic or kind, a length out of
// range, a path that is not absolute or holds a NUL, bytes beyond the message's end).
struct HandOverReading {
    enum class Status { NeedMore, Complete, Refused };
    Status status = Status::NeedMore;
    HandOverMessage message;  // Complete only
};
HandOverReading ReadHandOver(std::string_view received);

}  // namespace lumivo
