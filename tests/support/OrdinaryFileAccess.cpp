/*
 * Drops the capabilities that override file permissions from the thread's effective set through
 * raw capget and capset calls, then puts the saved effective sets back on destruction.
 */
#include "tests/support/OrdinaryFileAccess.hpp"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Reading and searching any file, writing any file, acting as any file's owner.
constexpr unsigned int kOverrides =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
    // Version 3 takes two data structs, one for capabilities 0-31 and one for 32-63; pid 0 means
    // the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

OrdinaryFileAccess::OrdinaryFileAccess() {
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false)) {
        return;
    }
    saved[0] = data[0].effective;
    saved[1] = data[1].effective;
    // All three overrides are numbered below 32, so only the first struct changes.
    data[0].effective &= ~kOverrides;
    changed = capabilities(data, true);
}

OrdinaryFileAccess::~OrdinaryFileAccess() {
    if (!changed) {
        return;
    }
    __user_cap_data_struct data[2] = {};
    if (capabilities(data, false)) {
        data[0].effective = saved[0];
        data[1].effective = saved[1];
        capabilities(data, true);
    }
}
