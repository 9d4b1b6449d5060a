#pragma once

#include <sys/types.h>

#include <optional>

namespace quillmont::harness {

// What the kernel says about a running process, read from /proc/<pid>.
struct ProcessStatus {
  long residentKiB = 0;   // VmRSS
  double cpuSeconds = 0;  // user + system time so far
};

// nullopt once the process is gone, also when it is a zombie (a zombie has no VmRSS).
std::optional<ProcessStatus> ReadProcessStatus(pid_t pid);

// True while /proc still lists the pid, zombie or not.
bool ProcessListed(pid_t pid);

}  // namespace quillmont::harness
