/*
 * Polls the descriptors for input for up to timeoutMs and returns one flag per descriptor, in the
 * same order; a hang-up or error also counts as readable, so the reader's read sees the end.
 */
#include "tools/host/DescriptorWait.h"

#include <poll.h>

std::vector<bool> WaitForReadable(const std::vector<int>& descriptors, int timeoutMs) {
  std::vector<pollfd> fds;
  for (int fd : descriptors) fds.push_back({fd, POLLIN, 0});
  ::poll(fds.data(), fds.size(), timeoutMs);
  std::vector<bool> readable;
  for (const pollfd& p : fds) readable.push_back((p.revents & (POLLIN | POLLHUP | POLLERR)) != 0);
  return readable;
}
