#pragma once

#include <limits.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace lumivo {

// What a second start asks of the running instance: to come to the front, or to take a table
// file as if it had been dropped on its window. Either may carry the activation token the
// desktop gave the second start, with which the running window may take the front.
struct HandOverMessage {
    enum class Kind { Activate, OpenFile };
    Kind kind = Kind::Activate;
    std::string path;             // OpenFile: an absolute path, bytes as the system names them
    std::string activationToken;  // empty: none; else a UsableActivationToken

    bool operator==(const HandOverMessage&) const = default;
};

// One message per connection, in bytes:
//   "LMV1" or "LMV2"  magic and version (version 1: no token)
//   kind     'A' (activate, no path) or 'F' (open file)
//   length   the path's length, 2 bytes, most significant first
//   (v2)     the token's length, 1 byte
//   path     length bytes: absolute, no NUL, at most PATH_MAX bytes
//   (v2)     token: the token's bytes
// The running side answers a message it takes with the single byte kHandOverAck. A message
// without a token is sent as version 1, which every running instance reads.
inline constexpr std::size_t kHandOverHeaderSize = 7;
inline constexpr std::size_t kTokenHandOverHeaderSize = 8;
inline constexpr std::size_t kLongestHandOverPath = PATH_MAX;
inline constexpr std::size_t kLongestActivationToken = 255;
inline constexpr std::size_t kLongestHandOver =
    kTokenHandOverHeaderSize + kLongestHandOverPath + kLongestActivationToken;
inline constexpr char kHandOverAck = 'K';

// A token comes from another process: it is taken only when it is 1 to kLongestActivationToken
// printable ASCII characters (no control character, no line break, nothing beyond ASCII).
bool UsableActivationToken(std::string_view token);

// The bytes of message; empty when it cannot be sent (a path that is not absolute, holds a NUL
// or is longer than kLongestHandOverPath). A token that is not usable is left out.
std::string EncodeHandOver(const HandOverMessage& message);

// What the bytes received so far on one connection amount to. NeedMore: a well-formed start of
// a message; Refused: never a message, whatever follows (wrong magic or kind, a length out of
// range, a path that is not absolute or holds a NUL, bytes beyond the message's end). A token
// that is not usable is dropped; the rest of the message still counts.
struct HandOverReading {
    enum class Status { NeedMore, Complete, Refused };
    Status status = Status::NeedMore;
    HandOverMessage message;  // Complete only
};
HandOverReading ReadHandOver(std::string_view received);

}  // namespace lumivo
