#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "lifecycle/hand_over_message.h"

namespace lumivo {
namespace {

using Kind = HandOverMessage::Kind;
using Status = HandOverReading::Status;

std::string Header(char kind, std::size_t length) {
    return std::string("LMV1") + kind + static_cast<char>(length >> 8) +
           static_cast<char>(length & 0xFF);
}

std::string TokenHeader(char kind, std::size_t length, std::size_t tokenLength) {
    return Header(kind, length).replace(3, 1, "2") + static_cast<char>(tokenLength);
}

// Every message comes back as it was sent, also when it arrives a byte at a time.
TEST(HandOverMessage, WhatIsSentIsReadBackWholeAndNotBefore) {
    const std::string longestToken(kLongestActivationToken, '~');
    const std::vector<HandOverMessage> messages = {
        {Kind::Activate, "", ""},
        {Kind::OpenFile, "/home/user/table.csv", ""},
        // Any bytes but NUL: Shift-JIS, invalid UTF-8, blanks, line breaks.
        {Kind::OpenFile, "/tmp/\x83\x65\x81\x5B\x83\x75\x83\x8B \xFF\n\x01.CSV", ""},
        {Kind::OpenFile, "/" + std::string(kLongestHandOverPath - 1, 'a'), ""},
        // A launcher's token: any printable ASCII, up to the longest.
        {Kind::Activate, "", "0f1e2d3c4b5a69788796a5b4c3d2e1f0"},
        {Kind::OpenFile, "/home/user/table.csv", "openbox/lumivo/1234-0-host_TIME42"},
        {Kind::OpenFile, "/" + std::string(kLongestHandOverPath - 1, 'a'), longestToken},
        {Kind::Activate, "", " !\"#$%&'()*+,-./09:;<=>?@AZ[\\]^_`az{|}~"},
    };
    for (const HandOverMessage& message : messages) {
        SCOPED_TRACE(message.path.substr(0, 40) + " " + message.activationToken.substr(0, 40));
        const std::string bytes = EncodeHandOver(message);
        ASSERT_EQ(bytes.size(), message.activationToken.empty()
                                    ? kHandOverHeaderSize + message.path.size()
                                    : kTokenHandOverHeaderSize + message.path.size() +
                                          message.activationToken.size());
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            ASSERT_EQ(ReadHandOver(std::string_view(bytes).substr(0, size)).status,
                      Status::NeedMore)
                << size;
        }
        const HandOverReading reading = ReadHandOver(bytes);
        EXPECT_EQ(reading.status, Status::Complete);
        EXPECT_EQ(reading.message, message);
    }
}

TEST(HandOverMessage, WhatCouldNotBeTakenIsNotSent) {
    const std::vector<HandOverMessage> unsendable = {
        {Kind::OpenFile, "", ""},
        {Kind::OpenFile, "table.csv", ""},  // relative: the running instance has another folder
        {Kind::OpenFile, std::string("/tmp/a\0b.csv", 12), ""},
        {Kind::OpenFile, "/" + std::string(kLongestHandOverPath, 'a'), ""},
        {Kind::Activate, "/tmp/table.csv", ""},
    };
    for (const HandOverMessage& message : unsendable) {
        EXPECT_EQ(EncodeHandOver(message), "") << message.path.substr(0, 40);
    }
}

// A token is another process's text: one no desktop would give is left out when sent and
// dropped when received, and the request goes on without it.
TEST(HandOverMessage, AHostileTokenIsDroppedAndTheRequestKept) {
    const std::string path = "/tmp/table.csv";
    const std::vector<std::pair<const char*, std::string>> hostile = {
        {"too long", std::string(kLongestActivationToken + 1, 'x')},
        {"a line break", "token\nDESKTOP_STARTUP_ID=x"},
        {"a carriage return", "token\r"},
        {"an escape sequence", "\x1b]0;title\x07"},
        {"a NUL", std::string("tok\0en", 6)},
        {"DEL", "token\x7f"},
        {"beyond ASCII", "\xe3\x83\x88\xe3\x83\xbc\xe3\x82\xaf\xe3\x83\xb3"},
    };
    for (const auto& [what, token] : hostile) {
        SCOPED_TRACE(what);
        const HandOverMessage sent{Kind::OpenFile, path, token};
        EXPECT_EQ(ReadHandOver(EncodeHandOver(sent)).message,
                  (HandOverMessage{Kind::OpenFile, path, ""}));
        if (token.size() > kLongestActivationToken) {
            continue;  // its length cannot be written
        }
        // Sent by hand as another process might: read without the token.
        const HandOverReading reading = ReadHandOver(TokenHeader('A', 0, token.size()) + token);
        EXPECT_EQ(reading.status, Status::Complete);
        EXPECT_EQ(reading.message, (HandOverMessage{Kind::Activate, "", ""}));
    }
}

// Anything else is refused as soon as its bytes show it, never read on to its end.
TEST(HandOverMessage, IllFormedBytesAreRefused) {
    const std::string path = "/tmp/table.csv";
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"another protocol", "GET / HTTP/1.0\r\n\r\n"},
        {"a wrong first byte", "X"},
        {"another version", Header('F', path.size()).replace(3, 1, "3") + path},
        {"another kind", Header('Q', path.size()) + path},
        {"activation with a path", Header('A', path.size()) + path},
        {"a file without a path", Header('F', 0)},
        {"a path longer than the system allows", Header('F', kLongestHandOverPath + 1)},
        {"a relative path", Header('F', 9) + "table.csv"},
        {"a NUL in the path", Header('F', 6) + std::string("/a\0.cs", 6)},
        {"bytes after the message", Header('F', path.size()) + path + "/more"},
        {"two messages", Header('A', 0) + Header('A', 0)},
        {"a token beyond its length", TokenHeader('A', 0, 3) + "abcd"},
        {"a token with activation's path", TokenHeader('A', path.size(), 3) + path + "abc"},
    };
    for (const auto& [what, bytes] : refused) {
        EXPECT_EQ(ReadHandOver(bytes).status, Status::Refused) << what;
    }
}

}  // namespace
}  // namespace lumivo
