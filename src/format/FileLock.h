#pragma once

#include <string>

// The lock of a data file: a small file ".NAME.lock" beside it (beside the file a link stands
// for, so that every name of the file shares one lock), held with flock(2) by whoever writes
// the file: the program for as long as it has the file open, vellicor-tool while it imports.
// The lock file holds the holder's pid, user, host and program, so that the next one to come
// can say who has the file.
//
// The kernel drops the lock when its holder ends, however it ends (a crash, SIGKILL, a power
// cut): a lock file left behind is only a name, never a lock, and never blocks anyone. The
// holder removes the file again when it lets go; whoever opened it meanwhile finds, once it
// holds the lock, that the name now stands for another file (or none) and starts again, so
// two holders never think they have the lock at once.
//
// A lock is held by one FileLock object; moving it hands the lock on, destroying it lets go.
class FileLock {
public:
    enum class State {
        Unlocked,  // nothing asked yet, or let go
        Locked,    // this object holds the lock
        Busy,      // another holder has it (see holder())
        Failed,    // the lock file could not be made or locked (see error())
    };

    // Who holds a lock, as its lock file says.
    struct Holder {
        long pid = 0;
        std::string user;
        std::string host;
        std::string program;
        // "USER (pid PID on HOST, PROGRAM)", or "another program" when the file said nothing.
        std::string describe() const;
    };

    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    // The lock file of a data file: ".NAME.lock" in the folder of the file that `dataPath`
    // names, its links followed.
    static std::string lockPathFor(const std::string& dataPath);

    // Takes the lock of `dataPath` for `program` (a name shown to the next one who asks),
    // waiting up to `waitMs` milliseconds while another holder has it. A lock this object
    // held before is let go first. Never waits when `waitMs` is 0.
    State acquire(const std::string& dataPath, const std::string& program, int waitMs = 0);
    // Lets go of the lock (and removes the lock file); nothing when none is held.
    void release();

    State state() const { return state_; }
    bool held() const { return state_ == State::Locked; }
    // The data file of the last acquire, as it was given.
    const std::string& dataPath() const { return dataPath_; }
    // After Busy: who holds the lock.
    const Holder& holder() const { return holder_; }
    // After Failed: the errno.
    int error() const { return error_; }

private:
    int tryOnce(const std::string& lockPath, const std::string& program);
    void readHolder(int fd);

    int fd_ = -1;
    State state_ = State::Unlocked;
    std::string dataPath_;
    std::string lockPath_;
    Holder holder_;
    int error_ = 0;
};
