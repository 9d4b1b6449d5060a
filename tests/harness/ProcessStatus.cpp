/*
 * Reads a process's resident memory from /proc/<pid>/status and its CPU time from
 * /proc/<pid>/stat. It also tells whether /proc still lists the pid.
 */
#include "tests/harness/ProcessStatus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace quillmont::harness {

std::optional<ProcessStatus> ReadProcessStatus(pid_t pid) {
  const std::string dir = "/proc/" + std::to_string(pid);
  std::ifstream status(dir + "/status");
  std::optional<long> resident;
  for (std::string line; std::getline(status, line);) {
    // std::stol skips the leading blanks and stops at " kB", so the value is in KiB.
    if (line.starts_with("VmRSS:")) resident = std::stol(line.substr(6));  // "VmRSS:  1234 kB"
  }
  std::ifstream statFile(dir + "/stat");
  std::string stat;
  std::getline(statFile, stat);
  // utime and stime are fields 14 and 15; the command name in parentheses may hold spaces.
  const std::size_t close = stat.rfind(')');
  // A missing status file, a missing VmRSS line, or an unreadable stat all give nullopt.
  if (!resident || close == std::string::npos) return std::nullopt;
  // Skipping ") " lands on field 3 (the state), so a name with spaces or parentheses cannot shift
  // the count.
  std::istringstream fields(stat.substr(close + 2));
  std::string skip;
  for (int field = 3; field <= 13; ++field) fields >> skip;
  long user = 0;
  long system = 0;
  fields >> user >> system;
  // The times are in clock ticks: user 250 plus system 50 at 100 ticks a second gives 3.0 s.
  const double ticksPerSecond = static_cast<double>(sysconf(_SC_CLK_TCK));
  return ProcessStatus{*resident, static_cast<double>(user + system) / ticksPerSecond};
}

bool ProcessListed(pid_t pid) {
  struct stat info;
  return stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0;
}

}  // namespace quillmont::harness
