#pragma once

#include <unistd.h>

namespace lumivo {

// A descriptor (a socket, a file) closed when it goes out of scope; negative when the call that
// made it failed, which the holder checks before use.
class OwnedDescriptor {
  public:
    explicit OwnedDescriptor(int fd) : fd_(fd) {}
    ~OwnedDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;

    int fd() const { return fd_; }

  private:
    int fd_;
};

}  // namespace lumivo
