/*
 * Scans the Linux proc status file for the VmRSS line and returns -1 when the file cannot be
 * opened or the field is missing.
 */
#include "ProcessMemory.h"

#include <cstdio>
#include <cstring>

long residentKiB()
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long kib = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) {
            std::sscanf(line + 6, "%ld", &kib);
            break;
        }
    }
    std::fclose(status);
    return kib;
}
