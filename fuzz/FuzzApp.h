#pragma once

class QApplication;

/// The one application of a fuzz run or a regression test: the offscreen platform and the Fusion style,
/// as the window tests use them. The toolkit's messages are written once each, so that a long run is not
/// drowned in repeats and a new message still shows.
QApplication& startFuzzApplication();
