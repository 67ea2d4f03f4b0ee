// @file The font resource of a test build that must fail to start: bytes that are no font.
// Linked before the platform library, it stands in for the built-in Liberation Sans.
#include <cstddef>

namespace platform::fontdata {
extern const unsigned char liberation_sans[] = {'n', 'o', ' ', 'f', 'o', 'n', 't'};
extern const std::size_t liberation_sans_size = sizeof(liberation_sans);
}  // namespace platform::fontdata
