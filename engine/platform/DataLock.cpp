/*
 * Holds a data folder through a non-blocking flock on a file inside it. Acquire drops any earlier
 * lock, then stores the descriptor in fd_ only once the lock is won, so a failed call leaves
 * nothing held. Release can be called repeatedly, since fd_ is -1 when idle.
 */
#include "engine/platform/DataLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace eng {

DataLock::~DataLock() {
    Release();
}

DataLock::Outcome DataLock::Acquire(const std::string& folder, std::string& error) {
    Release();
    const std::string path = folder + "/" + kFileName;
    int fd;
    do {
        // O_CLOEXEC keeps a program started through exec from inheriting the descriptor and
        // prolonging the lock.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        error =
            "cannot make the lock file '" + path + "': " + std::system_category().message(errno);
        return Outcome::Unusable;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            error = "the data folder '" + folder + "' is in use by another copy of the game";
            return Outcome::InUse;
        }
        error = "cannot lock '" + path + "': " + std::system_category().message(err);
        return Outcome::Unusable;
    }
    fd_ = fd;
    return Outcome::Held;
}

void DataLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the last descriptor lets the lock go
    fd_ = -1;
}

}  // namespace eng
