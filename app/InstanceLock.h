#pragma once

#include <filesystem>
#include <string>

namespace brickyard {

// One game process per data directory: an advisory lock on a file in it, held while this
// object lives. Two processes writing one store would each report their saves as done
// while the last writer wins. The kernel drops the lock when the process ends, however
// it ends, so a killed game never keeps the next one out.
class InstanceLock {
public:
    enum class State {
        Held,           // this process owns the directory
        HeldElsewhere,  // another game process runs with it
        Unavailable,    // no lock file could be made or locked (an unwritable directory)
    };

    static constexpr const char* kFileName = "brickyard.lock";

    // Takes the lock at once or finds out why not; never waits.
    explicit InstanceLock(const std::filesystem::path& dataDir);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return state_; }
    // The process id the holder wrote into the file, or 0 when it could not be read.
    long holder() const { return holder_; }
    // Why the lock is Unavailable.
    const std::string& reason() const { return reason_; }

private:
    void Take(const std::filesystem::path& file);
    void WriteOwnId() const;
    long ReadHolder() const;

    int fd_ = -1;
    State state_ = State::Unavailable;
    long holder_ = 0;
    std::string reason_;
};

}  // namespace brickyard
