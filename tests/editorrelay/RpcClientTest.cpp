// The msgpack-RPC client's failures: no server, an address that cannot be a socket,
// and a server that takes the request and never answers.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "editorrelay/RpcClient.h"
#include "tests/support/TempDir.h"

namespace editorrelay {
namespace {

using namespace std::chrono_literals;
using trovine::testing::TempDir;

// A socket that listens (so connecting succeeds) but never reads or answers.
class SilentServer {
public:
    explicit SilentServer(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(fd_, 4), 0);
    }
    ~SilentServer() { ::close(fd_); }

private:
    int fd_;
};

TEST(RpcClientTest, NoServerMeansNoConnection) {
    TempDir dir;
    const std::string cases[] = {
        dir / "nothing.sock",
        dir.Write("plain-file", "not a socket"),
        dir.path() + std::string(200, 'x'),
        "",
    };
    for (const std::string& path : cases) {
        EXPECT_EQ(RpcClient::Connect(path, 1s), nullptr) << path;
    }
}

TEST(RpcClientTest, ServerThatNeverAnswersFailsTheCallAtTheTimeout) {
    TempDir dir;
    SilentServer server(dir / "silent.sock");
    const auto client = RpcClient::Connect(dir / "silent.sock", 300ms);
    ASSERT_NE(client, nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(client->Call("nvim_get_mode", {}).has_value());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 250ms);
    EXPECT_LT(waited, 5s);
}

}  // namespace
}  // namespace editorrelay
