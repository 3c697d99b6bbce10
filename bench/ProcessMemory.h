#pragma once

// The resident set of this process in KiB (VmRSS of /proc/self/status); -1 when unknown.
long residentKiB();
