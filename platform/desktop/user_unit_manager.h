#pragma once

#include <string>

namespace lumivo {

// The user's service manager, told that the reminder units on disk changed.
class UserUnitManager {
  public:
    virtual ~UserUnitManager() = default;
    // The units were written (enabled) or removed: the manager reads them again and starts the
    // timer with its new time, or stops it. Returns at once; the manager answers in the
    // background, or not at all when none runs.
    virtual void unitsChanged(const std::string& timer, bool enabled) = 0;
};

// Tells the manager through `systemctl --user`: daemon-reload and restart of the timer, or stop
// of the timer and daemon-reload. Each step is given a few seconds; a manager that does not
// answer (none in this session) ends the chain, and the files on disk still take effect at the
// next log-in.
class SystemctlUnitManager : public UserUnitManager {
  public:
    void unitsChanged(const std::string& timer, bool enabled) override;
};

}  // namespace lumivo
