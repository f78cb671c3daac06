// RpcClient: a msgpack-RPC client over a Unix domain socket, as Neovim's remote API
// speaks it. Each request waits for its own response up to a timeout, so a server that
// stops answering makes the call fail instead of hanging the caller. RpcValue is the
// small value model of parameters and results.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace editorrelay {

// A msgpack value: nil, boolean, integer, string (or binary), array or map. Values of
// other kinds that arrive (floats, extension types) read as nil.
struct RpcValue {
    using Array = std::vector<RpcValue>;
    using Map = std::vector<std::pair<RpcValue, RpcValue>>;
    std::variant<std::monostate, bool, std::int64_t, std::string, Array, Map> value;

    RpcValue() = default;
    RpcValue(bool b) : value(b) {}
    RpcValue(std::int64_t n) : value(n) {}
    RpcValue(int n) : value(std::int64_t{n}) {}
    RpcValue(std::string s) : value(std::move(s)) {}
    RpcValue(const char* s) : value(std::string(s)) {}
    RpcValue(Array a) : value(std::move(a)) {}

    const std::int64_t* AsInteger() const { return std::get_if<std::int64_t>(&value); }
    const std::string* AsString() const { return std::get_if<std::string>(&value); }
    const Array* AsArray() const { return std::get_if<Array>(&value); }
};

class RpcClient {
public:
    // Connects to the server listening on the socket at path; nullptr when none does.
    static std::unique_ptr<RpcClient> Connect(const std::string& path,
                                              std::chrono::milliseconds timeout);
    ~RpcClient();
    RpcClient(const RpcClient&) = delete;
    RpcClient& operator=(const RpcClient&) = delete;

    // Calls method with params and returns its result; nullopt when the server reports
    // an error, the connection breaks or no response came within the timeout.
    std::optional<RpcValue> Call(std::string_view method, const RpcValue::Array& params);

private:
    struct Reader;
    RpcClient(int fd, std::chrono::milliseconds timeout);
    bool Send(const std::string& bytes, std::chrono::steady_clock::time_point deadline);
    std::optional<RpcValue> AwaitResponse(std::uint32_t id,
                                          std::chrono::steady_clock::time_point deadline);

    int fd_;
    std::chrono::milliseconds timeout_;
    std::uint32_t nextId_ = 1;
    std::unique_ptr<Reader> reader_;
};

}  // namespace editorrelay
