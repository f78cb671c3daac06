// MessageOf: runs a call and gives the text of the MessageException it raises, or ""
// when it raises none, so tests compare expected messages with EXPECT_EQ.
#pragma once

#include <functional>
#include <string>

#include "Utils/Message.h"

namespace trovine::testing {

inline std::string MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const MessageException& e) {
        return e.text();
    }
    return "";
}

}  // namespace trovine::testing
