#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "lifecycle/hand_over_message.h"
#include "lifecycle/single_instance.h"

namespace lumivo {

// How long a second start waits for the running instance to take its request.
inline constexpr std::chrono::milliseconds kHandOverWait{1000};

// Sends message to the instance listening at address and waits for its acknowledgement. True
// only when a process of this user acknowledged within timeout; false when nobody listens, the
// listener is another user's, the message cannot be sent or no answer came in time. Blocks the
// calling thread for at most timeout.
bool HandOver(const InstanceAddress& address, const HandOverMessage& message,
              std::chrono::milliseconds timeout);

// A second start's request to the running instance: its first argument, a table file, as an
// absolute path (the running instance has a working folder of its own); without one, to bring
// the running window to the front and say there that the program runs. activationToken: the
// one this start was given (ActivationTokenFromEnvironment), passed on so that the running
// window may take the front with it. True when the running instance took the request: the
// second start has then nothing left to do.
bool HandStartOver(const SingleInstance& instance, const std::vector<std::string>& arguments,
                   const std::string& activationToken);

}  // namespace lumivo
