#pragma once

namespace zanto::platform {

// Allocator tuning for work that allocates and frees large buffers over and over.
class Allocator
{
public:
    // Keeps buffers of up to 32 MB on the heap and up to 64 MB of it free, instead of mapping
    // each one and handing it back to the system. Does nothing where the C library has no knob.
    static void keepLargeBuffers();
};

} // namespace zanto::platform
