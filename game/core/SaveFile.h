#pragma once
// The progress on storage: an XML save file, trusted only while its last-write time equals
// the time recorded in the preference "DataGame" when the game wrote it.
//
// Saving is crash-safe: the XML goes to a temporary beside the save file and is flushed; the
// temporary's write time is recorded in "DataGame" and the preferences are flushed; only then
// is the temporary renamed over the save file (a rename keeps the write time). Killed at any
// moment, a save leaves one of these, which the next start tells apart:
//   - the preference still vouches for the old save file: the old progress, and a leftover
//     temporary is dropped;
//   - the preference vouches for the temporary: the new progress, and the start-up load
//     finishes the rename;
//   - the preference and the save file agree again: the new progress.
// A save file that nothing the game recorded vouches for (changed outside the game, no record)
// or that does not read as a save is moved aside to "<save>.rejected-<UTC time>", the newest
// few kept. A file that is there but cannot be read now (permission, I/O error) is left alone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Preferences.h"
#include "game/core/GameData.h"

class SaveFile {
public:
    static constexpr const char* kPreference = "DataGame";
    static constexpr const char* kFileName = "DataGame.txt";

    /// The persistent data folder's path immediately followed by "DataGame.txt", with no
    /// separator: the file lies beside that folder, in its parent.
    static std::string PathFor(const std::string& persistentDataPath);

    // --- the XML document ---------------------------------------------------------------------
    /// The document as an XML object serialiser writes it: declaration, the schema namespace
    /// declarations on the root, one element per field in field order, indented.
    static std::string ToXml(const GameData& gameData);
    /// Reads a document written by any XML object serialiser: with or without declaration or
    /// byte-order mark, any namespace declarations, indentation and line ends. Missing fields
    /// keep their new-record values and unknown elements are skipped. False (with error) for
    /// malformed XML, a root other than GameData, or a value that is not a 32-bit integer;
    /// std::bad_alloc when memory runs out on the way.
    static bool FromXml(std::string_view text, GameData& out, std::string* error = nullptr);

    // --- the preference "DataGame" ------------------------------------------------------------
    /// The binary form of a local date and time: UTC ticks (100 ns since 0001-01-01) in bits 0
    /// to 61, bit 62 clear, bit 63 set; as decimal text it is therefore negative.
    static int64_t EncodeWriteTime(int64_t utcTicks);
    static std::string EncodeWriteTimeText(int64_t utcTicks);
    /// The UTC ticks of a recorded time (bits 62 and 63 cleared); empty for empty or
    /// unparseable text or a value past the last valid date.
    static std::optional<int64_t> DecodeWriteTime(std::string_view text);

    // --- the file and its preference ------------------------------------------------------------
    SaveFile(std::string path, eng::Preferences& prefs);

    const std::string& Path() const { return path_; }
    /// The temporary a save goes through: the save path followed by ".tmp".
    std::string TemporaryPath() const;

    /// Copies of rejected save files kept beside it.
    static constexpr int kRejectedKept = 3;

    /// What a start-up load finds, read without changing anything on storage.
    struct Findings {
        std::optional<GameData> progress;  ///< the trusted progress; empty: new progress
        bool fromTemporary = false;        ///< it is in a save's temporary not yet renamed
        bool discardTemporary = false;     ///< a leftover temporary that nothing vouches for
        /// Why the save file is not trusted ("was changed outside the game", ...); empty when
        /// it is trusted, absent, replaced by a vouched temporary, or unreadable.
        std::string rejectReason;
        /// Why storage cannot be read now (the preferences or the save file); everything is
        /// then left as it is and no progress is trusted.
        std::string unreadable;
        /// Where Load moved the rejected save file; empty when it did not.
        std::string movedTo;

        bool DiscardSaveFile() const { return !rejectReason.empty(); }
    };
    /// Running out of memory on the way is storage that cannot be read now.
    Findings Examine() const;

    /// The start-up load: Examine, then bring storage in line with the answer (finish an
    /// interrupted rename, move a rejected save file aside, delete a temporary that nothing
    /// vouches for). Empty when new progress is due; `found`, when given, tells what was found
    /// and done.
    std::optional<GameData> Load(Findings* found = nullptr);

    /// Writes the progress whole or not at all and records its write time durably. On false,
    /// `error` says why and storage holds the previous progress (or, when only the final
    /// rename failed, the new progress in a temporary that the next start completes).
    bool Save(const GameData& gameData, std::string* error = nullptr);

    bool Exists() const;
    /// Deletes the save file and any leftover temporary; the preference is left alone.
    void Delete();

private:
    Findings ExamineStorage() const;
    std::optional<int64_t> RecordedTime() const;
    /// The progress in the file at `path` if the recorded time vouches for it and it reads;
    /// otherwise empty, with why in `reason` (when given).
    std::optional<GameData> Trusted(const std::string& path, const std::string& text,
                                    std::optional<int64_t> recorded,
                                    std::string* reason = nullptr) const;

    std::string path_;
    eng::Preferences& prefs_;
};
