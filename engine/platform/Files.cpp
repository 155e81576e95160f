#include "engine/platform/Files.h"

#if !defined(__unix__) && !defined(__APPLE__)
#error "engine/platform/Files.cpp needs the POSIX file calls (Linux, Android, macOS, iOS)"
#endif

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <new>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace eng::files {
namespace {

/// Closes the descriptor when it goes out of scope; Close() reports the result when it matters.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int Get() const { return fd; }
    bool Valid() const { return fd >= 0; }
    /// Some file systems (NFS, FUSE) report write errors only here. The descriptor is gone
    /// afterwards either way, so EINTR is not retried.
    bool Close() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0 || errno == EINTR;
    }

private:
    int fd;
};

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void SetError(std::string* error, const std::string& what, int err) {
    if (error) *error = what + ": " + std::system_category().message(err);
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

bool SyncDescriptor(int fd) {
#if defined(__APPLE__)
    // Apple's fsync leaves the data in the drive's cache; only F_FULLFSYNC reaches the medium.
    if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

void (*durableWriteHook)() = nullptr;

/// Makes the folder's entries (a new or renamed name) durable.
bool SyncFolderEntries(const std::string& folder, std::string* error) {
    Descriptor fd(OpenRetrying(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.Valid()) {
        // A folder the caller may write but not list cannot be opened for syncing; the rename
        // is then as durable as the file system makes it on its own.
        if (errno == EACCES) return true;
        SetError(error, "cannot open folder " + Quoted(folder) + " to flush it", errno);
        return false;
    }
    if (!SyncDescriptor(fd.Get())) {
        // Some file systems do not sync folders at all; there is nothing more to do there.
        if (errno == EINVAL || errno == ENOTSUP) return true;
        SetError(error, "cannot flush folder " + Quoted(folder), errno);
        return false;
    }
    return true;
}

bool SyncFolder(const std::string& folder, std::string* error) {
    if (!SyncFolderEntries(folder, error)) return false;
    if (durableWriteHook) durableWriteHook();
    return true;
}

bool WriteAll(int fd, std::string_view data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(fd, data.data() + done, data.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (written == 0) {
            // No progress and no error: the device has no room left.
            errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

bool WriteTemporaryFile(const std::string& path, std::string_view data, bool syncFolder,
                        std::string* error) {
    const std::string temporary = TemporaryPath(path);
    // A temporary left by an interrupted write may be read-only or a link to some other file:
    // remove it and create a fresh one rather than writing through it.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        SetError(error, "cannot remove stale temporary " + Quoted(temporary), errno);
        return false;
    }
    Descriptor fd(OpenRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.Valid()) {
        SetError(error, "cannot create " + Quoted(temporary), errno);
        return false;
    }
    const auto fail = [&](const std::string& what) {
        const int err = errno;
        ::unlink(temporary.c_str());
        SetError(error, what + " " + Quoted(temporary), err);
        return false;
    };
    if (!WriteAll(fd.Get(), data)) return fail("cannot write");
    if (!SyncDescriptor(fd.Get())) return fail("cannot flush");
    if (!fd.Close()) return fail("cannot close");
    if (syncFolder && !SyncFolder(ParentFolder(path), error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

/// Ticks for a time split as the file system gives it: whole seconds (negative before 1970)
/// and nanoseconds from 0 to 999999999.
std::optional<int64_t> UnixTimeToUtcTicks(int64_t seconds, int64_t nanos) {
    constexpr int64_t minSeconds = -kUnixEpochUtcTicks / kUtcTicksPerSecond;
    constexpr int64_t maxSeconds = (kMaxUtcTicks - kUnixEpochUtcTicks) / kUtcTicksPerSecond;
    if (seconds < minSeconds || seconds > maxSeconds) return std::nullopt;
    return kUnixEpochUtcTicks + seconds * kUtcTicksPerSecond + nanos / 100;
}

}  // namespace

bool Exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    // ENOTDIR: a part of the path is a file, so nothing can be at the path itself.
    return errno == ENOENT || errno == ENOTDIR;
}

bool CreateFolder(const std::string& path) {
    if (path.empty()) return false;
    // Create each level in turn; a level that exists already or cannot be made is judged by
    // the final check alone, which also covers another process creating it at the same time.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string level = path.substr(0, slash);
        if (level.back() != '/') ::mkdir(level.c_str(), 0777);
        if (slash == std::string::npos) break;
    }
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ParentFolder(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::optional<std::string> Read(const std::string& path) {
    int ignored = 0;
    return Read(path, ignored);
}

std::optional<std::string> Read(const std::string& path, int& error) {
    error = 0;
    // O_NONBLOCK keeps a FIFO at the path from stalling the open; regular files ignore it.
    Descriptor fd(OpenRetrying(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.Valid()) {
        error = errno;
        return std::nullopt;
    }
    struct stat info;
    if (::fstat(fd.Get(), &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return std::nullopt;
    }

    try {
        std::string content;
        content.reserve(static_cast<size_t>(info.st_size));
        char buffer[64 * 1024];
        while (true) {
            const ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR) continue;
                error = errno;
                return std::nullopt;
            }
            if (got == 0) break;
            content.append(buffer, static_cast<size_t>(got));
        }
        return content;
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
        return std::nullopt;
    } catch (const std::length_error&) {
        error = ENOMEM;
        return std::nullopt;
    }
}

std::string AsideName(const std::string& path) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + ".rejected-" + stamp;
    // Past the highest number this second has, so that a later copy never sorts before an
    // earlier one (whose lower numbers may have been pruned since).
    const std::string folder = ParentFolder(path);
    const std::string prefix = base.substr(base.find_last_of('/') + 1);
    int highest = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == prefix)
                highest = std::max(highest, 1);
            else if (name.rfind(prefix + "-", 0) == 0)
                highest = std::max(highest, std::atoi(name.c_str() + prefix.size() + 1));
        }
        ::closedir(dir);
    }
    return highest == 0 ? base : base + "-" + std::to_string(highest + 1);
}

std::optional<std::string> MoveAside(const std::string& path, int keep, std::string* error) {
    const std::string aside = AsideName(path);
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        SetError(error, "cannot move " + Quoted(path) + " to " + Quoted(aside), errno);
        return std::nullopt;
    }
    const std::string folder = ParentFolder(path);
    SyncFolder(folder, nullptr);

    // Only the newest few copies stay; the names sort by time.
    const std::string prefix = path.substr(path.find_last_of('/') + 1) + ".rejected-";
    std::vector<std::string> copies;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.rfind(prefix, 0) == 0) copies.push_back(name);
        }
        ::closedir(dir);
    }
    std::sort(copies.begin(), copies.end(), [&](const std::string& a, const std::string& b) {
        // "...Z" before "...Z-2" before "...Z-10": the stamp, then the number.
        const std::string sa = a.substr(prefix.size()), sb = b.substr(prefix.size());
        const std::string ta = sa.substr(0, sa.find('-')), tb = sb.substr(0, sb.find('-'));
        if (ta != tb) return ta < tb;
        const auto number = [](const std::string& s) {
            const size_t dash = s.find('-');
            return dash == std::string::npos ? 1 : std::atoi(s.c_str() + dash + 1);
        };
        return number(sa) < number(sb);
    });
    const size_t kept = keep > 0 ? static_cast<size_t>(keep) : 0;
    for (size_t i = 0; i + kept < copies.size(); ++i) ::unlink((folder + "/" + copies[i]).c_str());
    return aside;
}

void SetDurableWriteHook(void (*hook)()) {
    durableWriteHook = hook;
}

std::string TemporaryPath(const std::string& path) {
    return path + ".tmp";
}

bool WriteAtomic(const std::string& path, std::string_view data, std::string* error) {
    // The folder is flushed once, after the rename: that makes the new name durable.
    if (!WriteTemporaryFile(path, data, /*syncFolder=*/false, error)) return false;
    if (!CommitTemporary(path, error)) {
        ::unlink(TemporaryPath(path).c_str());
        return false;
    }
    return true;
}

bool WriteTemporary(const std::string& path, std::string_view data, std::string* error) {
    // The folder is flushed too, so that a crash before the commit leaves a temporary that a
    // later start can still find.
    return WriteTemporaryFile(path, data, /*syncFolder=*/true, error);
}

bool CommitTemporary(const std::string& path, std::string* error) {
    const std::string temporary = TemporaryPath(path);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        SetError(error, "cannot rename " + Quoted(temporary) + " to " + Quoted(path), errno);
        return false;
    }
    return SyncFolder(ParentFolder(path), error);
}

std::optional<int64_t> LastWriteTimeUtcTicks(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
#if defined(__APPLE__)
    const struct timespec& written = info.st_mtimespec;
#else
    const struct timespec& written = info.st_mtim;
#endif
    return UnixTimeToUtcTicks(static_cast<int64_t>(written.tv_sec),
                              static_cast<int64_t>(written.tv_nsec));
}

int64_t UnixNanosToUtcTicks(int64_t unixNanos) {
    // Round towards minus infinity, as the split into seconds and nanoseconds does.
    int64_t ticks = unixNanos / 100;
    if (unixNanos % 100 < 0) --ticks;
    return kUnixEpochUtcTicks + ticks;
}

}  // namespace eng::files
