#pragma once

#include <cstdint>
#include <span>

/// The one way out to the port: a message built with its length at element 0 and its check byte at L-1.
class MessageSender {
public:
    virtual ~MessageSender() = default;
    virtual void SendMessage(std::span<const std::int16_t> message) = 0;
    /// For a request the user makes: true when the port is open; otherwise says so in a box, so that the
    /// request is not sent into nothing to wait for its timeout.
    virtual bool CheckPortOpen() { return true; }
};
