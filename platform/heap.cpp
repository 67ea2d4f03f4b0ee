// @file With a fixed threshold glibc maps each large buffer apart and unmaps it when freed; left
// to itself it raises the threshold after the first such free and keeps later ones in the heap.
// Other C libraries have no such knob and are left as they are.
#include "platform/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void keepLargeBuffersOutOfTheHeap() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace platform
