// Typed remote-call arguments: how a call's values become bytes and a handler gets them back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/net/client_id.h"
#include "platform/net/stream.h"

namespace engine::net {

// Decodes a call's argument bytes and runs it; false when the bytes are not exactly its arguments.
using RpcHandler = std::function<bool(ClientId sender, std::span<const std::uint8_t> args)>;

// What a call argument travels as: text of any kind travels as std::string.
template <typename T>
using WireType = std::conditional_t<std::is_convertible_v<const T&, std::string_view> &&
                                        !std::is_same_v<std::decay_t<T>, std::nullptr_t>,
                                    std::string, std::decay_t<T>>;

// The arguments' bytes; nothing when one exceeds its limits.
template <typename... Args>
std::optional<std::vector<std::uint8_t>> encodeArgs(Args... args) {
    WriteStream out;
    (serialize(out, args), ...);
    if (!out.ok()) return std::nullopt;
    return out.take();
}

template <typename... Args>
RpcHandler makeRpcHandler(std::function<void(ClientId, Args...)> fn) {
    return [fn = std::move(fn)](ClientId sender, std::span<const std::uint8_t> bytes) {
        std::tuple<Args...> args{};
        ReadStream in(bytes);
        std::apply([&](auto&... a) { (serialize(in, a), ...); }, args);
        if (!in.finished()) return false;
        std::apply([&](auto&... a) { fn(sender, std::move(a)...); }, args);
        return true;
    };
}

}  // namespace engine::net
