#pragma once

#include <QByteArray>
#include <QString>

// Where a command's output goes. Every command that writes a file comes through here, so
// that none of them replaces a device, a FIFO or a folder, and none leaves half a file:
// the new content is written beside the target and renamed over it.
class OutputFile
{
public:
    // Why `path` must not be written, or an empty text when it may: an existing output
    // must be a regular file or a symlink to one.
    static QString refusal(const QString &path);

    // Writes `bytes` to `path` (to stdout when the path is empty or "-"). Returns an
    // empty text on success, else the message that names the file and the failure.
    static QString write(const QString &path, const QByteArray &bytes);
};
