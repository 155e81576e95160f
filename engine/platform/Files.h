#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// File services over POSIX calls (Linux, Android, macOS, iOS).
///
/// Writes are whole-or-nothing: the data goes to a temporary beside the target, is flushed to
/// storage, and only then renamed over the target, so a crash or a full disk leaves either the
/// old file or the new one, never a torn mix. Paths use '/' as separator.
namespace eng::files {

/// UTC ticks (100 ns) from 0001-01-01T00:00:00 UTC to the Unix epoch.
inline constexpr int64_t kUnixEpochUtcTicks = 621355968000000000;
inline constexpr int64_t kUtcTicksPerSecond = 10000000;
/// Last tick of 9999-12-31, the latest instant a UTC tick count stands for.
inline constexpr int64_t kMaxUtcTicks = 3155378975999999999;

/// True when a regular file (or a link to one) is at `path`.
bool Exists(const std::string& path);

/// Removes the file at `path`. True when no file is there afterwards (also when there was none);
/// false when it stays, e.g. for a folder or a folder the caller may not change.
bool Delete(const std::string& path);

/// Creates the folder and any missing parents. True when the folder exists afterwards.
bool CreateFolder(const std::string& path);

/// The folder part of `path`: "a/b/c.txt" gives "a/b", "/c.txt" gives "/", "c.txt" gives ".".
std::string ParentFolder(const std::string& path);

/// The whole file, byte for byte; empty when it is not a readable regular file.
std::optional<std::string> Read(const std::string& path);
/// As Read; on empty, `error` holds why: ENOENT when nothing is there, EISDIR (or another
/// errno) for something that is no regular file, and the errno of a file that is there but
/// cannot be read now (EACCES, EIO, ENOMEM for a file too large to hold).
std::optional<std::string> Read(const std::string& path, int& error);

/// Moves the file at `path` aside to `path` + ".rejected-" + the UTC time (YYYYMMDDTHHMMSSZ,
/// with "-2", "-3", ... when that name is taken) and keeps only the newest `keep` such copies.
/// The copy's path, or empty with `error` set when the file could not be moved.
std::optional<std::string> MoveAside(const std::string& path, int keep,
                                     std::string* error = nullptr);
/// The name MoveAside would give the copy now (for reporting without moving).
std::string AsideName(const std::string& path);

/// The temporary that the writes below go through: `path` + ".tmp".
std::string TemporaryPath(const std::string& path);

/// Replaces the file at `path` with `data` whole or not at all: writes TemporaryPath(path),
/// flushes it to storage, renames it over `path` and flushes the folder. On false the old file
/// is untouched, no temporary is left behind and `error` (when given) says what failed.
/// A true return means the new content survives a crash or power loss.
bool WriteAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);

/// First half of WriteAtomic: writes `data` to TemporaryPath(path) and flushes it and its folder
/// to storage, leaving `path` untouched. A stale temporary from an interrupted write is replaced,
/// never written through. On false no temporary is left behind.
/// The rename in CommitTemporary keeps the file's last-write time, so the time read from the
/// temporary now is the time `path` shows once committed.
bool WriteTemporary(const std::string& path, std::string_view data, std::string* error = nullptr);

/// Second half of WriteAtomic: renames TemporaryPath(path) over `path` and flushes the folder.
/// When the rename fails the old file and the temporary both stay as they were; false after a
/// successful rename means only that the folder could not be flushed (`path` then holds the new
/// content, which may not survive power loss).
bool CommitTemporary(const std::string& path, std::string* error = nullptr);

/// Called after each folder flush of the writes above (the step that makes a write durable), in
/// order. Where files live in memory and persist elsewhere (the browser's storage), the hook
/// copies them there; the desktop has none.
void SetDurableWriteHook(void (*hook)());

/// Last-write time of `path` as UTC ticks (100 ns since 0001-01-01T00:00:00 UTC, proleptic
/// Gregorian), at the full precision the file system keeps, truncated to whole ticks.
/// Empty when nothing is at `path` or its time lies outside years 1 to 9999.
std::optional<int64_t> LastWriteTimeUtcTicks(const std::string& path);

/// Nanoseconds since the Unix epoch as UTC ticks, rounded down to a whole tick (also before
/// the epoch, so a time and its tick compare the same way). Every int64 input fits.
int64_t UnixNanosToUtcTicks(int64_t unixNanos);

}  // namespace eng::files
