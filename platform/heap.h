// @file How the process's heap treats the large buffers that come and go with screens.
#pragma once

namespace platform {

// Picture-sized buffers (decoded pictures, surfaces) are given back to the system when freed
// instead of staying in the heap for good. Call first thing in main, before any is made.
void keepLargeBuffersOutOfTheHeap();

}  // namespace platform
