#pragma once

#include <QString>

// Makes a file unreadable for this process: mode 000, and, when the process runs as root
// (which reads any file), the capabilities that let it ignore file modes are dropped from
// this thread's effective set until the object is destroyed. Both are undone on destruction.
class ReadDenial
{
public:
    explicit ReadDenial(const QString &path);
    ~ReadDenial();
    ReadDenial(const ReadDenial &) = delete;
    ReadDenial &operator=(const ReadDenial &) = delete;

    // True when this process can no longer open the file for reading.
    bool active() const;
    QString failure() const { return m_failure; }

private:
    QString m_path;
    unsigned m_oldMode = 0;
    bool m_modeChanged = false;
    bool m_capabilitiesDropped = false;
    quint32 m_effective[2] = {0, 0};
    QString m_failure;
};
