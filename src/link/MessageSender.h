#pragma once

#include <cstdint>
#include <span>

/// The one way out to the port: a message built with its length at element 0 and its check byte at L-1.
class MessageSender {
public:
    virtual ~MessageSender() = default;
    virtual void SendMessage(std::span<const std::int16_t> message) = 0;
};
