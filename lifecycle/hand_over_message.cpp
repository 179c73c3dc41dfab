/*
 * Encodes the one-message-per-connection hand-over format and reads it back from the bytes
 * received so far. EncodeHandOver writes version 1, or version 2 with a token length byte when the
 * token is usable. ReadHandOver is meant to be called again on the growing bytes: it refuses as
 * early as the bytes allow, returns NeedMore while they fall short, and Complete only when they
 * end exactly at the message's end.
 */
#include "lifecycle/hand_over_message.h"

#include <algorithm>

namespace lumivo {
namespace {

constexpr std::string_view kMagic = "LMV";
constexpr char kPlainVersion = '1';
constexpr char kTokenVersion = '2';
// Offsets: magic at 0 to 2, version at 3, kind at 4, path length at 5 and 6, token length at 7 in
// version 2.
constexpr std::size_t kVersionAt = 3;
constexpr std::size_t kKindAt = 4;
constexpr std::size_t kPathLengthAt = 5;
constexpr std::size_t kTokenLengthAt = 7;
constexpr char kActivate = 'A';
constexpr char kOpenFile = 'F';

bool UsablePath(std::string_view path) {
    return !path.empty() && path.front() == '/' && path.size() <= kLongestHandOverPath &&
           path.find('\0') == std::string_view::npos;
}

HandOverReading Refused() {
    return {HandOverReading::Status::Refused, {}};
}

// Read as unsigned so that a byte of 0x80 or more does not turn negative in the length sum.
std::size_t ByteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// Whether the bytes so far can still start a message: magic, a known version, a known kind.
bool WellBegun(std::string_view received) {
    // Only as many magic bytes as have arrived are compared, so "LM" is still well begun while
    // "LX" is refused.
    const std::string_view start = received.substr(0, kMagic.size());
    if (start != kMagic.substr(0, start.size())) {
        return false;
    }
    if (received.size() > kVersionAt && received[kVersionAt] != kPlainVersion &&
        received[kVersionAt] != kTokenVersion) {
        return false;
    }
    return received.size() <= kKindAt || received[kKindAt] == kActivate ||
           received[kKindAt] == kOpenFile;
}

}  // namespace

bool UsableActivationToken(std::string_view token) {
    return !token.empty() && token.size() <= kLongestActivationToken &&
           std::all_of(token.begin(), token.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

std::string EncodeHandOver(const HandOverMessage& message) {
    const bool file = message.kind == HandOverMessage::Kind::OpenFile;
    if (file ? !UsablePath(message.path) : !message.path.empty()) {
        return {};
    }
    const bool token = UsableActivationToken(message.activationToken);
    std::string bytes(kMagic);
    bytes += token ? kTokenVersion : kPlainVersion;
    bytes += file ? kOpenFile : kActivate;
    // Two bytes, most significant first: a 300-byte path is sent as 0x01 0x2C.
    bytes += static_cast<char>(message.path.size() >> 8);
    bytes += static_cast<char>(message.path.size() & 0xFF);
    if (!token) {
        return bytes + message.path;
    }
    // One byte is enough, as a usable token holds at most 255 characters.
    bytes += static_cast<char>(message.activationToken.size());
    return bytes + message.path + message.activationToken;
}

HandOverReading ReadHandOver(std::string_view received) {
    // A start that can no longer become a message is refused at once, not after a time-out.
    if (!WellBegun(received)) {
        return Refused();
    }
    if (received.size() < kHandOverHeaderSize) {
        return {};
    }
    const bool withToken = received[kVersionAt] == kTokenVersion;
    const bool file = received[kKindAt] == kOpenFile;
    // The two length bytes 0x01 0x2C give 1*256+44 = 300.
    const std::size_t length =
        ByteAt(received, kPathLengthAt) * 256u + ByteAt(received, kPathLengthAt + 1);
    // Activate must carry length 0; OpenFile from 1 to kLongestHandOverPath.
    if (file ? length == 0 || length > kLongestHandOverPath : length != 0) {
        return Refused();
    }
    const std::size_t headerSize = withToken ? kTokenHandOverHeaderSize : kHandOverHeaderSize;
    if (received.size() < headerSize) {
        return {};
    }
    const std::size_t tokenLength = withToken ? ByteAt(received, kTokenLengthAt) : 0;
    const std::string_view rest = received.substr(headerSize);
    if (rest.size() < length + tokenLength) {
        return {};
    }
    const std::string_view path = rest.substr(0, length);
    // Any byte past the declared path and token makes the connection's bytes no message at all.
    if (rest.size() > length + tokenLength || (file && !UsablePath(path))) {
        return Refused();
    }
    HandOverMessage message;
    message.kind = file ? HandOverMessage::Kind::OpenFile : HandOverMessage::Kind::Activate;
    message.path = std::string(path);
    const std::string_view token = rest.substr(length);
    // A token that is not usable, such as one of length 0 or with a control character, is dropped
    // while the message still counts.
    if (UsableActivationToken(token)) {
        message.activationToken = std::string(token);
    }
    return {HandOverReading::Status::Complete, std::move(message)};
}

}  // namespace lumivo
