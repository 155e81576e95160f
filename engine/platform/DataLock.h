#pragma once
// One game per data folder: an exclusive lock on a file in the folder, held for as long as the
// lock lives (and released by the system when the process ends, however it ends). A second
// copy of the game on the same folder would write the save and the preferences behind the
// first one's back.
#include <string>

namespace eng {

class DataLock {
public:
    /// The lock file inside the data folder.
    static constexpr const char* kFileName = "runner.lock";

    enum class Outcome {
        Held,      ///< this process holds the folder
        InUse,     ///< another process holds it
        Unusable,  ///< no lock file could be made (a read-only folder): nothing is held
    };

    DataLock() = default;
    ~DataLock();
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;

    /// Takes the lock on folder without waiting. On anything but Held, error says why.
    Outcome Acquire(const std::string& folder, std::string& error);
    /// Lets the folder go; a later Acquire may take it again.
    void Release();
    bool HeldNow() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace eng
