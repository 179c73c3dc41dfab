#pragma once

#include <exception>
#include <string>

namespace lumivo {

// An error that ends the current command; its message (code page 932 bytes) is shown as it stands.
class AppError : public std::exception {
  public:
    explicit AppError(std::string message) : message_(std::move(message)) {}
    const std::string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// A text that does not convert to a date, a number or a date encoding.
class EConvertError : public AppError {
  public:
    using AppError::AppError;
};

// A file that cannot be opened, created or fully written.
class EFileError : public AppError {
  public:
    using AppError::AppError;
};

}  // namespace lumivo
