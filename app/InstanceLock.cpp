#include "app/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace brickyard {
namespace {

// A symbolic link in its place is not followed, and a FIFO never blocks the open.
constexpr int kOpenFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;

}  // namespace

InstanceLock::InstanceLock(const std::filesystem::path& dataDir) {
    Take(dataDir / kFileName);
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

void InstanceLock::Take(const std::filesystem::path& file) {
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | kOpenFlags, 0600);
    // A directory we may not write still locks through the file an earlier run left.
    if (fd_ < 0 && (errno == EACCES || errno == EROFS))
        fd_ = ::open(file.c_str(), O_RDONLY | kOpenFlags);
    if (fd_ < 0) {
        reason_ = "cannot open " + file.string() + ": " + std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        state_ = State::Held;
        WriteOwnId();
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::HeldElsewhere;
        holder_ = ReadHolder();
    } else {
        reason_ = "cannot lock " + file.string() + ": " + std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
}

// Only for the message a second process gives; the lock itself is what keeps it out.
void InstanceLock::WriteOwnId() const {
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd_, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd_, id.data(), id.size(), 0);
    }
}

long InstanceLock::ReadHolder() const {
    char text[32] = {};
    if (::pread(fd_, text, sizeof text - 1, 0) <= 0) return 0;
    char* end = nullptr;
    const long id = std::strtol(text, &end, 10);
    return end != text && id > 0 ? id : 0;
}

}  // namespace brickyard
