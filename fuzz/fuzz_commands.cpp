// libFuzzer target: arbitrary bytes as engine input lines (see feed.h).
#include <cstddef>
#include <cstdint>

#include "feed.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    feed_setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    feed_commands(data, size);
    return 0;
}
