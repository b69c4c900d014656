#include "market/file_io.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/failure.h"

OpenFd::~OpenFd() { closeFile(fd); }

Bytes readFileBytes(int fd, std::size_t size, const std::string& path) {
  Bytes b(size);
  b.resize(readFileAt(fd, b.data(), size, 0, path));
  return b;
}

std::size_t openFileSize(int fd, const std::string& path) {
  struct stat st{};
  if (fstat(fd, &st) != 0) throwErrnoFailure(errno, path);
  return static_cast<std::size_t>(st.st_size);
}

Bytes readWholeFileBytes(int fd, const std::string& path) { return readFileBytes(fd, openFileSize(fd, path), path); }

void readWholeFileInto(int fd, const std::string& path, Bytes& into) {
  into.resize(openFileSize(fd, path));
  into.resize(readFileAt(fd, into.data(), into.size(), 0, path));
}
