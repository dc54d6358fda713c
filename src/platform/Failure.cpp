/*
 * Shows a critical message box with the system's text appended directly to the prefix, so any
 * separator must be part of the prefix.
 */
#include "platform/Failure.h"

#include "platform/Platform.h"

void reportFailure(Platform& platform, const QString& title, const QString& prefix,
                   const QString& systemText) {
    platform.messageBox(prefix + systemText, title, MsgIcon::Critical, MsgButtons::Ok);
}
