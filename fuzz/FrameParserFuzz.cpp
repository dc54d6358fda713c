#include "link/FrameParser.h"

#include <cstddef>
#include <cstdint>

// Any byte stream: the parser must never write outside its buffer and every dispatched frame must be
// checkable.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FrameParser parser;
    parser.setDispatch([&] { (void)CheckMessage(parser.buffer()); });
    for (std::size_t i = 0; i < size; ++i)
        parser.ReceiveByte(data[i]);
    return 0;
}
