/*
 * Reads a file in blocks of up to 4096 bytes into one string, and cuts such a string into lines in
 * a separate pass.
 */
#include "platform/text_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/failure.h"

std::string readWholeFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throwErrnoFailure(errno, path);
  std::string text;
  char block[4096];
  for (;;) {
    ssize_t n = ::read(fd, block, sizeof block);
    if (n > 0) {
      text.append(block, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // Saved first, because close() may overwrite errno before the failure is thrown.
    int err = errno;
    ::close(fd);
    if (n < 0) throwErrnoFailure(err, path);
    return text;
  }
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // "a\r\n\nb" gives "a", "" and "b"; a final LF leaves start at the end, so no empty line follows
  // it.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}
