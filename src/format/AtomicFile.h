#pragma once

#include <cstdio>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Replaces a whole file in one step: the new contents go to a temporary file in the same
// folder, which is flushed, synced and then renamed over the old file, and the folder is synced
// so that the rename itself survives a power cut. Until the rename the old file is untouched;
// whatever fails, the temporary file is removed again.
//
// A name that is a symbolic link is kept: the file it stands for is replaced (the temporary
// file is made in that file's folder). The new file keeps the replaced file's mode and group,
// and its owner where that is permitted (as root). A file without write permission is not
// replaced (EACCES), as root neither: nobody may write it, so nobody's save replaces it.
//
// While a save runs it holds a lock (flock) on its temporary file, so that the sweep of
// leftovers, which removes only temporary files nobody holds, never takes the file of a save
// that is still running, in this process or another.
class AtomicFile {
public:
    // The steps of a save, in the order they run. The fault injector below may fail any of them.
    // Backup and Link run only when a backup path is set and there is an old file: Link gives
    // the old file its second name; where the filesystem refuses links (EXDEV, EPERM, EMLINK,
    // ENOTSUP, ENOSYS) the copy is made by copying the old file's bytes instead.
    enum class Step { Open, Write, Flush, Fsync, Close, Backup, Link, Rename, FolderFsync };

    // Called before each step; a nonzero result is taken as the errno with which that step
    // failed, and the step is not carried out. Null (the default) injects nothing. This is the
    // seam through which tests make a disk fill up or a sync fail at a chosen moment.
    using FaultInjector = std::function<int(Step)>;
    static void setFaultInjector(FaultInjector injector);

    explicit AtomicFile(std::string path);

    // Writes the bytes as the new contents of the file. Returns 0 on success, else the errno of
    // the step that failed (see failedStep and errorText). A step that failed is never retried.
    int write(std::string_view bytes);

    // Before the old file is replaced, keep it under this name (for example "MONEY.vcd~"); one
    // copy, replaced at each save. The old file itself is kept, by a hard link made under a
    // temporary name and renamed over the older copy, so nothing is copied or synced again and
    // the name always holds a complete earlier version or nothing. Where links cannot be made
    // the old bytes are copied into a file written atomically. When the copy cannot be made
    // the save fails and the old file stays. Nothing is kept when there is no old file yet.
    void setBackupPath(std::string backup) { backupPath_ = std::move(backup); }
    // Where the write's diagnostic lines go (the failed step, out of memory); std::cerr unless
    // set. The stream must outlive the writes.
    void setDiagnostics(std::ostream& stream) { diagnostics_ = &stream; }

    const std::string& path() const { return path_; }

    // The file a name stands for: symbolic links followed to the end, each relative link read
    // from its own folder. The name itself when it is no link (or does not exist); a name that
    // still is a link after 40 steps (a loop) is returned as it is, and writing it fails.
    static std::string targetOf(const std::string& path);
    // The name under which a save of `path` keeps the replaced file: "NAME~" beside the file
    // the name stands for.
    static std::string backupPathFor(const std::string& path) { return targetOf(path) + "~"; }
    // 0 when a save may replace `path` (there is no such file, or it may be written), else
    // EACCES: the file has no write permission for us, or for anybody.
    static int replaceable(const std::string& path);
    Step failedStep() const { return failedStep_; }
    // A one-line description of the last failure ("" after a success).
    const std::string& errorText() const { return errorText_; }

    static const char* stepName(Step step);

    // Removes what a save of `path` that never finished (the process was killed, the machine
    // lost power) left behind: its temporary files ".NAME.tmpXXXXXX" in the same folder, and
    // those of its backup copy NAME~ (".NAME~.tmpXXXXXX"). Each write does this before it
    // starts; a program calls it for its data file when it starts again. A temporary file that
    // a running save holds is left alone. Returns the number of files removed.
    static int removeLeftovers(const std::string& path);
    // The files of `folder` ("folder/NAME") whose saves left temporary files there, for a
    // program that sweeps its folder when it starts; whether NAME is one of its files is the
    // caller's to decide. Empty when the folder cannot be listed.
    static std::vector<std::string> filesWithLeftovers(const std::string& folder);

private:
    // What a write has under way, so that running out of memory part-way can still close and
    // remove the temporary file.
    struct Pending {
        std::vector<char> name;  // the temporary file's name, made before the file
        bool created = false;    // the temporary file exists under that name
        FILE* file = nullptr;
        // A second descriptor of the temporary file that keeps its lock until the write is
        // over, after the file itself is closed (the backup and the rename come after that).
        int held = -1;
        Step step = Step::Open;
        Pending() = default;
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
        ~Pending();
    };
    int writeSteps(std::string_view bytes, Pending& pending);
    int fail(Step step, int err);

    int injected(Step step) const;
    // Keeps the old file as the backup; on failure `failedStep` says which step failed.
    int keepBackup(Step& failedStep);
    int linkBackup();
    int copyBackup(size_t oldSize);

    std::string path_;
    std::string target_;  // the file path_ stands for
    std::string backupPath_;
    std::ostream* diagnostics_;
    bool injectFaults_ = true;
    Step failedStep_ = Step::Open;
    std::string errorText_;
};
