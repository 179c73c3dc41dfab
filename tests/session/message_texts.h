#pragma once

#include <string>
#include <vector>

#include "session/session.h"

namespace lumivo::testing {

// The texts of the messages a session left, in order.
inline std::vector<std::string> MessageTexts(Session& session) {
    std::vector<std::string> texts;
    for (const SessionMessage& message : session.takeMessages()) {
        texts.push_back(message.text);
    }
    return texts;
}

}  // namespace lumivo::testing
