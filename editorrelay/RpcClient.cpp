/*
 * Carries out one remote call at a time over a non-blocking socket. Call encodes the request, Send
 * writes it out, and AwaitResponse feeds received bytes to the Reader until the message with the
 * same id is complete. One deadline, set when the call begins, covers both sending and waiting.
 * The Reader lives as long as the connection, so bytes received beyond one response are kept for
 * the next call.
 */
#include "editorrelay/RpcClient.h"

#include <msgpack.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace editorrelay {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRequest = 0;
constexpr int kResponse = 1;

// Encodes a value depth first. Array and map headers carry only a count, so exactly that many
// items or key-value pairs must follow; a value of no other kind becomes nil.
void Pack(msgpack_packer& packer, const RpcValue& value) {
    if (const bool* b = std::get_if<bool>(&value.value)) {
        *b ? msgpack_pack_true(&packer) : msgpack_pack_false(&packer);
    } else if (const std::int64_t* n = value.AsInteger()) {
        msgpack_pack_int64(&packer, *n);
    } else if (const std::string* s = value.AsString()) {
        // The header announces the byte count and the body must supply just as many; the text may
        // therefore contain zero bytes.
        msgpack_pack_str(&packer, s->size());
        msgpack_pack_str_body(&packer, s->data(), s->size());
    } else if (const RpcValue::Array* array = value.AsArray()) {
        msgpack_pack_array(&packer, array->size());
        for (const RpcValue& item : *array) {
            Pack(packer, item);
        }
    } else if (const auto* map = std::get_if<RpcValue::Map>(&value.value)) {
        msgpack_pack_map(&packer, map->size());
        for (const auto& [key, item] : *map) {
            Pack(packer, key);
            Pack(packer, item);
        }
    } else {
        msgpack_pack_nil(&packer);
    }
}

// Copies the decoded object recursively. The result owns its strings and containers, so it stays
// valid when the unpacker reuses or frees the memory behind object.
RpcValue FromObject(const msgpack_object& object) {
    switch (object.type) {
        case MSGPACK_OBJECT_BOOLEAN:
            return RpcValue(object.via.boolean);
        // Non-negative numbers arrive as unsigned and negative ones as signed, so both kinds are
        // brought to the one signed type of RpcValue.
        case MSGPACK_OBJECT_POSITIVE_INTEGER:
            return RpcValue(static_cast<std::int64_t>(object.via.u64));
        case MSGPACK_OBJECT_NEGATIVE_INTEGER:
            return RpcValue(object.via.i64);
        case MSGPACK_OBJECT_STR:
            return RpcValue(std::string(object.via.str.ptr, object.via.str.size));
        case MSGPACK_OBJECT_BIN:
            return RpcValue(std::string(object.via.bin.ptr, object.via.bin.size));
        case MSGPACK_OBJECT_ARRAY: {
            RpcValue::Array array;
            for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
                array.push_back(FromObject(object.via.array.ptr[i]));
            }
            return RpcValue(std::move(array));
        }
        case MSGPACK_OBJECT_MAP: {
            RpcValue::Map map;
            for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
                map.emplace_back(FromObject(object.via.map.ptr[i].key),
                                 FromObject(object.via.map.ptr[i].val));
            }
            // RpcValue has no constructor for a map, so the variant is assigned directly.
            RpcValue result;
            result.value = std::move(map);
            return result;
        }
        default:
            return RpcValue();
    }
}

// Milliseconds left until deadline, for poll (0 once it has passed).
int MillisecondsUntil(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A negative timeout would make poll wait forever, hence the floor of 0, with which poll still
    // reports a descriptor that is already ready.
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until fd is ready for events; false on timeout or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    pollfd entry{fd, events, 0};
    for (;;) {
        // The remaining time is computed again after each interruption, so repeated signals cannot
        // stretch the wait past the deadline.
        const int ready = ::poll(&entry, 1, MillisecondsUntil(deadline));
        if (ready > 0) {
            // An error or hang-up also counts as ready; the send or recv that follows then reports
            // it.
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

// The incoming byte stream, cut into messages as they complete.
struct RpcClient::Reader {
    msgpack_unpacker unpacker{};
    msgpack_unpacked message{};
    bool ready = false;

    Reader() {
        // On failure ready stays false: Connect then gives up, and the destructor leaves the
        // unpacker alone.
        ready = msgpack_unpacker_init(&unpacker, MSGPACK_UNPACKER_INIT_BUFFER_SIZE);
        msgpack_unpacked_init(&message);
    }
    ~Reader() {
        msgpack_unpacked_destroy(&message);
        if (ready) {
            msgpack_unpacker_destroy(&unpacker);
        }
    }
};

std::unique_ptr<RpcClient> RpcClient::Connect(const std::string& path,
                                              std::chrono::milliseconds timeout) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for a terminating zero, which the zeroed address supplies after the
    // copy.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        return nullptr;
    }
    std::memcpy(address.sun_path, path.data(), path.size());
    // Non-blocking: a server too busy to take new connections is no server, not a wait.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return nullptr;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return nullptr;
    }
    // From here the client owns fd, so returning nullptr below still closes it through the
    // destructor. The constructor is private, which rules out make_unique.
    std::unique_ptr<RpcClient> client(new RpcClient(fd, timeout));
    if (!client->reader_->ready) {
        return nullptr;
    }
    return client;
}

RpcClient::RpcClient(int fd, std::chrono::milliseconds timeout)
    : fd_(fd), timeout_(timeout), reader_(std::make_unique<Reader>()) {}

RpcClient::~RpcClient() {
    ::close(fd_);
}

std::optional<RpcValue> RpcClient::Call(std::string_view method, const RpcValue::Array& params) {
    // With a timeout of 5000 ms, a send that takes 1200 ms leaves 3800 ms for the response.
    const Clock::time_point deadline = Clock::now() + timeout_;
    const std::uint32_t id = nextId_++;

    msgpack_sbuffer buffer;
    msgpack_sbuffer_init(&buffer);
    msgpack_packer packer;
    msgpack_packer_init(&packer, &buffer, msgpack_sbuffer_write);
    // The request is the array [0, id, method, params]; the first call with parameters 3 and 42
    // sends [0, 1, method, [3, 42]].
    msgpack_pack_array(&packer, 4);
    msgpack_pack_int(&packer, kRequest);
    msgpack_pack_uint32(&packer, id);
    msgpack_pack_str(&packer, method.size());
    msgpack_pack_str_body(&packer, method.data(), method.size());
    Pack(packer, RpcValue(params));
    // Copied before the destroy call, which frees buffer.data.
    const std::string bytes(buffer.data, buffer.size);
    msgpack_sbuffer_destroy(&buffer);

    if (!Send(bytes, deadline)) {
        return std::nullopt;
    }
    return AwaitResponse(id, deadline);
}

bool RpcClient::Send(const std::string& bytes, Clock::time_point deadline) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!WaitFor(fd_, POLLOUT, deadline)) {
            return false;
        }
        // The socket may take only part of the bytes, so the loop resumes at sent. MSG_NOSIGNAL
        // turns a closed peer into an error return instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return false;
        }
        // An interrupted or not yet possible send returns -1 and counts as 0 bytes; the loop then
        // waits again.
        sent += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return true;
}

// Reads messages until the response to id: [1, id, error, result]. Notifications and
// late responses to earlier (timed out) requests are skipped.
std::optional<RpcValue> RpcClient::AwaitResponse(std::uint32_t id, Clock::time_point deadline) {
    msgpack_unpacker& unpacker = reader_->unpacker;
    for (;;) {
        // Parsing comes before reading because one recv may have delivered several messages;
        // waiting first could time out with the response already in the buffer.
        const msgpack_unpack_return next = msgpack_unpacker_next(&unpacker, &reader_->message);
        if (next == MSGPACK_UNPACK_PARSE_ERROR || next == MSGPACK_UNPACK_NOMEM_ERROR) {
            return std::nullopt;
        }
        if (next == MSGPACK_UNPACK_SUCCESS) {
            const msgpack_object& message = reader_->message.data;
            if (message.type == MSGPACK_OBJECT_ARRAY && message.via.array.size == 4) {
                const msgpack_object* part = message.via.array.ptr;
                if (part[0].type == MSGPACK_OBJECT_POSITIVE_INTEGER &&
                    part[0].via.u64 == kResponse &&
                    part[1].type == MSGPACK_OBJECT_POSITIVE_INTEGER && part[1].via.u64 == id) {
                    // A non-nil error part means the server refused the call; its content is
                    // dropped.
                    if (part[2].type != MSGPACK_OBJECT_NIL) {
                        return std::nullopt;
                    }
                    return FromObject(part[3]);
                }
            }
            continue;
        }
        // Reached when the buffered bytes hold no complete message. Space must be reserved first,
        // since recv writes straight into the unpacker's buffer.
        if (!msgpack_unpacker_reserve_buffer(&unpacker, 64 * 1024) ||
            !WaitFor(fd_, POLLIN, deadline)) {
            return std::nullopt;
        }
        const ssize_t n = ::recv(fd_, msgpack_unpacker_buffer(&unpacker),
                                 msgpack_unpacker_buffer_capacity(&unpacker), 0);
        // Zero bytes mean the peer closed the connection, so no response can follow.
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            return std::nullopt;
        }
        if (n > 0) {
            // Tells the unpacker how many bytes were added; without it the next parse would not
            // see them.
            msgpack_unpacker_buffer_consumed(&unpacker, static_cast<std::size_t>(n));
        }
    }
}

}  // namespace editorrelay
