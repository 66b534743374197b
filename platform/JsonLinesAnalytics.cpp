#include "platform/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Json.h"
#include "platform/Log.h"

namespace brickyard {
namespace {

constexpr mode_t kPrivate = S_IRUSR | S_IWUSR;

// Opens the file to append, creating it private. A symbolic link planted in its place
// is refused, not followed, and a FIFO or device is no file to append to.
int OpenToAppend(const std::filesystem::path& file, std::string& problem) {
    const int fd =
        ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
               kPrivate);
    if (fd < 0) {
        problem = errno == ELOOP ? "it is a symbolic link, not followed" : std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "it is not a regular file";
        ::close(fd);
        return -1;
    }
    // A file an earlier version left readable by others becomes private too.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) ::fchmod(fd, kPrivate);
    return fd;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

void JsonLinesAnalytics::LogEvent(const std::string& name, const std::string& parameter,
                                  const std::string& value) {
    const Json line = {{"event", name}, {"params", {{parameter, value}}}};
    std::string problem;
    const int fd = OpenToAppend(file_, problem);
    if (fd >= 0) {
        if (!WriteAll(fd, line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n"))
            problem = std::strerror(errno);
        if (::close(fd) != 0 && problem.empty()) problem = std::strerror(errno);
    }
    if (!problem.empty())
        Log::Error("analytics: cannot append to " + file_.string() + " (" + problem +
                   "); the event is lost");
}

}  // namespace brickyard
