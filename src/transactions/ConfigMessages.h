#pragma once

#include "config/MemoryImage.h"
#include "link/MessageBuffer.h"

/// Messages that move the configuration memory between the tool and the driver, built in the send
/// buffer: direct to the driver, or relayed by the Navrix to the driver of the selected axis.
namespace ConfigMessages {

inline constexpr int kRelayedBlockBytes = 30;

/// The read request: 3, 112, check direct; 4, 130, 128 + axis, check relayed.
void buildReadRequest(SendBufferArray& buffer, bool viaNavrix, int selectedAxis);

/// The write of image entries 0 to 59 direct, or entries 0 to 29 relayed to the selected axis.
void buildWrite(SendBufferArray& buffer, const MemoryImage& image, bool viaNavrix, int selectedAxis);

/// Takes a direct memory response (type 120) into image entries 0 to 59.
void takeMemoryResponse(const MessageBuffer& buffer, MemoryImage& image);

/// Takes a relayed memory response (types 136 to 138) into image entries 0 to 29; 30 to 59 are kept.
void takeAxisMemoryResponse(const MessageBuffer& buffer, MemoryImage& image);

} // namespace ConfigMessages
