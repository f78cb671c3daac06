// ScopedEnvironmentVariable: sets (or, given nullptr, unsets) one environment variable
// for the scope's life and restores its earlier state afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace trovine::testing {

class ScopedEnvironmentVariable {
  public:
    ScopedEnvironmentVariable(std::string name, const char* value) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) {
            saved_ = old;
        }
        Apply(value);
    }
    ~ScopedEnvironmentVariable() { Apply(saved_ ? saved_->c_str() : nullptr); }
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

  private:
    void Apply(const char* value) const {
        if (value != nullptr) {
            ::setenv(name_.c_str(), value, 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> saved_;
};

}  // namespace trovine::testing
