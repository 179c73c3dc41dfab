#include "lifecycle/hand_over_message.h"

namespace lumivo {
namespace {

constexpr std::string_view kMagic = "LMV1";
constexpr char kActivate = 'A';
constexpr char kOpenFile = 'F';

bool UsablePath(std::string_view path) {
    return !path.empty() && path.front() == '/' && path.size() <= kLongestHandOverPath &&
           path.find('\0') == std::string_view::npos;
}

HandOverReading Refused() {
    return {HandOverReading::Status::Refused, {}};
}

}  // namespace

std::string EncodeHandOver(const HandOverMessage& message) {
    const bool file = message.kind == HandOverMessage::Kind::OpenFile;
    if (file ? !UsablePath(message.path) : !message.path.empty()) {
        return {};
    }
    std::string bytes(kMagic);
    bytes += file ? kOpenFile : kActivate;
    bytes += static_cast<char>(message.path.size() >> 8);
    bytes += static_cast<char>(message.path.size() & 0xFF);
    return bytes + message.path;
}

HandOverReading ReadHandOver(std::string_view received) {
    // A start that can no longer become the magic is refused at once, not after a time-out.
    const std::string_view start = received.substr(0, kMagic.size());
    if (start != kMagic.substr(0, start.size())) {
        return Refused();
    }
    if (received.size() > kMagic.size()) {
        const char kind = received[kMagic.size()];
        if (kind != kActivate && kind != kOpenFile) {
            return Refused();
        }
    }
    if (received.size() < kHandOverHeaderSize) {
        return {};
    }
    const bool file = received[kMagic.size()] == kOpenFile;
    const std::size_t length =
        static_cast<unsigned char>(received[5]) * 256u + static_cast<unsigned char>(received[6]);
    if (file ? length == 0 || length > kLongestHandOverPath : length != 0) {
        return Refused();
    }
    const std::string_view path = received.substr(kHandOverHeaderSize);
    if (path.size() < length) {
        return {};
    }
    if (path.size() > length || (file && !UsablePath(path))) {
        return Refused();
    }
    HandOverMessage message;
    message.kind = file ? HandOverMessage::Kind::OpenFile : HandOverMessage::Kind::Activate;
    message.path = std::string(path);
    return {HandOverReading::Status::Complete, std::move(message)};
}

}  // namespace lumivo
