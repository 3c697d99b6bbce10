/*
 * Makes a file unreadable to this process by setting its mode to 000 and, when the thread's
 * effective capabilities include either file-permission override, clearing those bits with capset.
 * The constructor saves the old mode and the old effective words, and the destructor restores
 * them: capabilities first, then mode. Failures are kept as text in m_failure instead of being
 * thrown. active() simply tries to open the file, so it shows whether the denial took effect.
 */
#include "ReadDenial.h"

#include <QFile>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <unistd.h>

namespace {

// With set true, installs the three arrays as the calling thread's capability sets. Otherwise it
// reads them into the arrays. The version 3 header with pid 0 names the calling thread, and its
// two data words cover capabilities 0–31 and 32–63. Returns false when the syscall fails.
bool capabilities(bool set, quint32 effective[2], quint32 permitted[2], quint32 inheritable[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (set) {
        for (int i = 0; i < 2; ++i)
            data[i] = {effective[i], permitted[i], inheritable[i]};
        return syscall(SYS_capset, &header, data) == 0;
    }
    if (syscall(SYS_capget, &header, data) != 0)
        return false;
    for (int i = 0; i < 2; ++i) {
        effective[i] = data[i].effective;
        permitted[i] = data[i].permitted;
        inheritable[i] = data[i].inheritable;
    }
    return true;
}

}   // namespace

ReadDenial::ReadDenial(const QString &path)
    : m_path(path)
{
    struct stat st
    {
    };
    const QByteArray native = QFile::encodeName(path);
    // stat comes before chmod so the original mode is known. If either call fails, m_modeChanged
    // stays false and the destructor leaves the mode alone.
    if (::stat(native.constData(), &st) != 0 || ::chmod(native.constData(), 0) != 0) {
        m_failure = QStringLiteral("cannot change the mode of %1").arg(path);
        return;
    }
    // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, which
    // chmod does not take.
    m_oldMode = st.st_mode & 07777;
    m_modeChanged = true;

    quint32 effective[2], permitted[2], inheritable[2];
    if (!capabilities(false, effective, permitted, inheritable)) {
        m_failure = QStringLiteral("cannot read this thread's capabilities");
        return;
    }
    // Saved before any bit is cleared, so the destructor can put back exactly these two words.
    m_effective[0] = effective[0];
    m_effective[1] = effective[1];
    const quint32 dac = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    // An unprivileged process has neither bit set, so it makes no capset call and
    // m_capabilitiesDropped stays false.
    if (effective[0] & dac) {
        effective[0] &= ~dac;
        if (!capabilities(true, effective, permitted, inheritable))
            m_failure = QStringLiteral("cannot drop the capabilities that read any file");
        else
            m_capabilitiesDropped = true;
    }
}

ReadDenial::~ReadDenial()
{
    if (m_capabilitiesDropped) {
        quint32 effective[2], permitted[2], inheritable[2];
        // Rereads the current sets so permitted and inheritable are written back as they are now.
        // Only the effective words are restored.
        if (capabilities(false, effective, permitted, inheritable)) {
            effective[0] = m_effective[0];
            effective[1] = m_effective[1];
            capabilities(true, effective, permitted, inheritable);
        }
    }
    if (m_modeChanged)
        ::chmod(QFile::encodeName(m_path).constData(), m_oldMode);
}

bool ReadDenial::active() const
{
    QFile file(m_path);
    // Uses the test's current rights. Any open failure, including a missing file, counts as
    // active.
    return !file.open(QIODevice::ReadOnly);
}
