// The payload of an image that is built without one.

extern "C" [[noreturn]] void kernel_entry() {
    for (;;) {
    }
}
