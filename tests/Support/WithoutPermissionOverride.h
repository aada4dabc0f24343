#ifndef TESTS_SUPPORT_WITHOUTPERMISSIONOVERRIDE_H
#define TESTS_SUPPORT_WITHOUTPERMISSIONOVERRIDE_H

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// For its life the calling thread meets file and folder permissions as any user does: the
// capabilities that let root past them (as in CI) are out of its effective set, and back afterwards.
// Other threads keep theirs; a user without them loses nothing.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0) {
            return;
        }
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_changed = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (m_changed) {
            ::syscall(SYS_capset, &m_header, m_saved);
        }
    }

    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};

#endif
