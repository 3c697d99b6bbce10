#pragma once

// The exit status of every command: 0 done, 1 problems found, 2 bad usage or unreadable
// input (or an output that cannot be written).
namespace ExitStatus {
enum { Ok = 0, Problems = 1, Usage = 2 };
}
