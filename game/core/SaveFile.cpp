/*
 * Turns progress into XML and back, and keeps it in a file that is believed only while its write
 * time equals the one recorded in a preference. Save writes a temporary, records that file's time,
 * flushes the preferences and only then renames the temporary to the save, so the record can lead
 * to the new progress even if the rename never happens. Examine decides which of the two files
 * holds the progress without changing either. Load acts on those findings: it finishes the rename,
 * deletes a leftover temporary or moves a rejected save aside.
 */
#include "game/core/SaveFile.h"

#include <cerrno>
#include <charconv>
#include <limits>
#include <new>
#include <pugixml.hpp>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"

namespace {

namespace files = eng::files;

// Covers the low 62 bits, which leaves the two highest bits outside the tick count.
constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
constexpr uint64_t kLocalKind = 1ull << 63;

// The result is a view into the caller's characters and is valid only as long as they are; text
// made of blanks alone gives an empty view.
std::string_view TrimXmlSpace(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

/// A decimal integer as XML schema writes it: optional sign, digits, surrounding blanks.
template <class Int>
std::optional<Int> ParseInteger(std::string_view text) {
    text = TrimXmlSpace(text);
    // from_chars accepts a minus sign but no plus sign, so a plus is removed by hand. "+7" gives
    // 7, while "+-7" is refused, since without its plus it would read as -7.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    Int value{};
    const char* end = text.data() + text.size();
    const auto [stop, status] = std::from_chars(text.data(), end, value);
    // Comparing stop with end refuses trailing characters: "12x" stops at the x. A number too
    // large for Int sets an error status, so it is refused and not wrapped.
    if (text.empty() || status != std::errc() || stop != end) return std::nullopt;
    return value;
}

// Gathers the output of pugixml, which may hand over a document in several pieces; each write
// therefore appends.
class StringWriter : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override {
        text.append(static_cast<const char*>(data), size);
    }
    std::string text;
};

void AppendInt(pugi::xml_node parent, const char* name, int value) {
    parent.append_child(name).text().set(value);
}

/// Reads the element's text into out; false with error when it is no 32-bit integer.
bool ReadInt(pugi::xml_node element, int& out, std::string* error) {
    // An element without text yields an empty string, which ParseInteger refuses, so an empty
    // element is an error and does not count as 0.
    const char* text = element.text().get();
    if (const std::optional<int> value = ParseInteger<int>(text)) {
        out = *value;
        return true;
    }
    if (error)
        *error =
            std::string(element.name()) + ": expected a 32-bit integer, found \"" + text + "\"";
    return false;
}

// Children may come in any order and unknown ones are skipped. A missing one leaves the value that
// LevelGame starts with, and of a repeated one the last wins. After a failure the level may be
// half filled, so the caller must drop it.
bool ReadLevel(pugi::xml_node element, LevelGame& level, std::string* error) {
    for (pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        if (name == "point" && !ReadInt(child, level.point, error)) return false;
        if (name == "star" && !ReadInt(child, level.star, error)) return false;
    }
    return true;
}

}  // namespace

std::string SaveFile::PathFor(const std::string& persistentDataPath) {
    return persistentDataPath + kFileName;
}

// --- the XML document -------------------------------------------------------------------------

std::string SaveFile::ToXml(const GameData& gameData) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = document.append_child("GameData");
    // FromXml looks only at the root's name, so these two attributes have no effect on reading.
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    // The element names here and below must match the ones FromXml compares with; a name it does
    // not know is skipped there without an error, and the value would be lost.
    AppendInt(root, "coin", gameData.coin);
    AppendInt(root, "bulletHeroRed", gameData.bulletHeroRed);
    AppendInt(root, "bulletHeroBlue", gameData.bulletHeroBlue);
    AppendInt(root, "bulletHeroGreen", gameData.bulletHeroGreen);
    pugi::xml_node list = root.append_child("data");
    for (const LevelGame& level : gameData.data) {
        pugi::xml_node entry = list.append_child("LevelGame");
        AppendInt(entry, "point", level.point);
        AppendInt(entry, "star", level.star);
    }
    StringWriter writer;
    document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    // The explicit move is needed because text is a member of a local object, which a plain return
    // would copy.
    return std::move(writer.text);
}

bool SaveFile::FromXml(std::string_view text, GameData& out, std::string* error) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    // Memory running out says nothing about the file: it is no reason to reject it.
    if (parsed.status == pugi::status_out_of_memory) throw std::bad_alloc();
    if (!parsed) {
        if (error)
            *error = std::string("malformed XML at byte ") + std::to_string(parsed.offset) + ": " +
                     parsed.description();
        return false;
    }
    // pugixml itself accepts several top-level elements, so a second one is refused here.
    pugi::xml_node root;
    for (pugi::xml_node node : document.children()) {
        if (node.type() != pugi::node_element) continue;
        if (root) {
            if (error) *error = "malformed XML: more than one root element";
            return false;
        }
        root = node;
    }
    // A null root has an empty name, so a document without a root element also fails here.
    if (std::string_view(root.name()) != "GameData") {
        if (error) *error = std::string("the root is <") + root.name() + ">, not <GameData>";
        return false;
    }

    // Values are collected in a local record and handed over only at the end, so a failed read
    // leaves out as it was.
    GameData read;
    for (pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        bool ok = true;
        if (name == "coin") {
            ok = ReadInt(child, read.coin, error);
        } else if (name == "bulletHeroRed") {
            ok = ReadInt(child, read.bulletHeroRed, error);
        } else if (name == "bulletHeroBlue") {
            ok = ReadInt(child, read.bulletHeroBlue, error);
        } else if (name == "bulletHeroGreen") {
            ok = ReadInt(child, read.bulletHeroGreen, error);
        } else if (name == "data") {
            // Entries are appended in file order, and that position is what ties an entry to its
            // level. One bad entry fails the whole read; skipping it would shift every later
            // result down by one level.
            for (pugi::xml_node entry : child.children("LevelGame")) {
                LevelGame level;
                if (!(ok = ReadLevel(entry, level, error))) break;
                read.data.push_back(level);
            }
        }
        // The break above leaves only the loop over the entries; ok carries its failure to this
        // check.
        if (!ok) return false;
    }
    out = std::move(read);
    return true;
}

// --- the preference "DataGame" ------------------------------------------------------------------

int64_t SaveFile::EncodeWriteTime(int64_t utcTicks) {
    // The marker is the sign bit, so an encoded time is negative: 5 ticks become
    // -9223372036854775803. The unsigned type keeps the bit operations clear of the sign.
    return static_cast<int64_t>((static_cast<uint64_t>(utcTicks) & kTicksMask) | kLocalKind);
}

std::string SaveFile::EncodeWriteTimeText(int64_t utcTicks) {
    return std::to_string(EncodeWriteTime(utcTicks));
}

std::optional<int64_t> SaveFile::DecodeWriteTime(std::string_view text) {
    const std::optional<int64_t> binary = ParseInteger<int64_t>(text);
    if (!binary) return std::nullopt;
    // Both high bits are dropped, so a plain 5 and the encoded form of 5 decode to the same 5. The
    // result cannot be negative, which is why only the upper bound is checked next.
    const auto ticks = static_cast<int64_t>(static_cast<uint64_t>(*binary) & kTicksMask);
    if (ticks > files::kMaxUtcTicks) return std::nullopt;
    return ticks;
}

// --- the file and its preference
// ------------------------------------------------------------------

SaveFile::SaveFile(std::string path, eng::Preferences& prefs)
    : path_(std::move(path)), prefs_(prefs) {}

std::string SaveFile::TemporaryPath() const {
    return files::TemporaryPath(path_);
}

bool SaveFile::Exists() const {
    return files::Exists(path_);
}

void SaveFile::Delete() {
    files::Delete(path_);
    // Left behind with a write time that matches the record, the temporary would be loaded as the
    // progress at the next start.
    files::Delete(TemporaryPath());
}

std::optional<int64_t> SaveFile::RecordedTime() const {
    return DecodeWriteTime(prefs_.GetString(kPreference));
}

// The text must be what was just read from path: the time is checked on the file itself, the
// content on the text. Returns the progress only when a time is recorded, the file has exactly
// that time and the text parses; otherwise reason, if given, receives the first check that failed.
std::optional<GameData> SaveFile::Trusted(const std::string& path, const std::string& text,
                                          std::optional<int64_t> recorded,
                                          std::string* reason) const {
    const auto fail = [&](std::string why) -> std::optional<GameData> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    if (!recorded) {
        const std::string record = prefs_.GetString(kPreference);
        return fail(prefs_.HasKey(kPreference)
                        ? "has no valid recorded write time (the preference \"" +
                              std::string(kPreference) + "\" is \"" + record + "\")"
                        : "has no recorded write time (no preference \"" +
                              std::string(kPreference) + "\")");
    }
    const std::optional<int64_t> written = files::LastWriteTimeUtcTicks(path);
    if (!written || *written != *recorded)
        return fail("was changed outside the game (its write time is not the one recorded)");
    GameData gameData;
    std::string error;
    if (!FromXml(text, gameData, &error)) return fail("does not read as a save: " + error);
    return gameData;
}

SaveFile::Findings SaveFile::Examine() const {
    try {
        return ExamineStorage();
    } catch (const std::bad_alloc&) {
        // Also catches the exception FromXml throws. The findings are built afresh, so nothing
        // from the half-done examination gets through, and no reject reason is set.
        Findings found;
        found.unreadable = "out of memory reading the save '" + path_ + "'";
        return found;
    }
}

SaveFile::Findings SaveFile::ExamineStorage() const {
    Findings found;
    const std::string temporary = TemporaryPath();
    // Comes before the files are read, because without readable preferences a good save would look
    // like one with no recorded time and be rejected.
    if (prefs_.Unreadable()) {
        found.unreadable = prefs_.ReadError();
        return found;
    }
    int error = 0;
    const std::optional<std::string> saveText = files::Read(path_, error);
    const bool hasSave = saveText.has_value();
    // The four listed errors count as there being no save at this path. Others, such as a denied
    // permission, mean that a save may exist but cannot be judged, so the examination ends without
    // rejecting it.
    if (!hasSave && error != ENOENT && error != ENOTDIR && error != EISDIR && error != EINVAL) {
        found.unreadable =
            "cannot read the save '" + path_ + "': " + std::system_category().message(error);
        return found;
    }
    int temporaryError = 0;
    // Any failure to read the temporary counts as having none; its error code is not looked at.
    const std::optional<std::string> temporaryText = files::Read(temporary, temporaryError);
    const bool hasTemporary = temporaryText.has_value();
    const std::optional<int64_t> recorded = RecordedTime();

    // The save file first: where timestamps are coarse, a later save's temporary can show
    // the same time, and the committed file is the one known to be whole.
    std::string reason;
    if (hasSave && (found.progress = Trusted(path_, *saveText, recorded, &reason))) {
        found.discardTemporary = hasTemporary;
        return found;
    }
    // A save killed between recording the temporary's time and renaming it.
    if (hasTemporary && recorded &&
        (found.progress = Trusted(temporary, *temporaryText, recorded))) {
        // A save file refused above gets no reject reason in this case, since finishing the rename
        // puts the temporary in its place.
        found.fromTemporary = true;
        return found;
    }
    if (hasSave) found.rejectReason = reason;
    found.discardTemporary = hasTemporary;
    return found;
}

std::optional<GameData> SaveFile::Load(Findings* report) {
    Findings found = Examine();
    if (found.fromTemporary) {
        std::string error;
        // A failed rename is only logged: the progress has already been read into memory and is
        // still returned, and the next Save tries the rename again.
        if (!files::CommitTemporary(path_, &error))
            eng::Log::Info("cannot finish the interrupted save of the progress: " + error);
    }
    // Never meets the case above: ExamineStorage returns with fromTemporary set before it could
    // set discardTemporary.
    if (found.discardTemporary) files::Delete(TemporaryPath());
    if (found.DiscardSaveFile()) {
        std::string error;
        if (std::optional<std::string> aside = files::MoveAside(path_, kRejectedKept, &error))
            found.movedTo = *aside;
        else
            eng::Log::Info("cannot move the rejected save aside: " + error);
    }
    // Taken out before found is moved into the report. Callers must use the returned progress, as
    // the report's own progress field has been moved from.
    std::optional<GameData> progress = std::move(found.progress);
    if (report) *report = std::move(found);
    return progress;
}

bool SaveFile::Save(const GameData& gameData, std::string* error) {
    const std::string temporary = TemporaryPath();
    const auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };

    const std::string folder = files::ParentFolder(path_);
    if (!files::CreateFolder(folder)) return fail("cannot create folder '" + folder + "'");

    // A temporary that the stored preference vouches for holds the newest progress on storage
    // (its rename failed earlier); finish it before the next write replaces the temporary.
    if (const std::optional<int64_t> recorded = RecordedTime();
        recorded && files::Exists(temporary) && files::LastWriteTimeUtcTicks(path_) != recorded &&
        files::LastWriteTimeUtcTicks(temporary) == recorded) {
        std::string why;
        // Stopping here keeps the newer progress: going on would overwrite the temporary that
        // holds it.
        if (!files::CommitTemporary(path_, &why)) return fail(why);
    }

    std::string why;
    if (!files::WriteTemporary(path_, ToXml(gameData), &why)) return fail(why);
    // This time is later compared with that of the renamed file, so the scheme relies on the
    // rename keeping the write time.
    const std::optional<int64_t> written = files::LastWriteTimeUtcTicks(temporary);
    if (!written) {
        // Without a known time nothing could ever vouch for this temporary, so it is removed.
        files::Delete(temporary);
        return fail("cannot read the write time of '" + temporary + "'");
    }

    // The preference must be on storage before the rename: a save file that it does not
    // vouch for would be discarded at the next start.
    prefs_.SetString(kPreference, EncodeWriteTimeText(*written));
    if (!prefs_.Save()) {
        // Keep memory as storage has it, so no later flush of the store vouches for a file
        // that is not there.
        prefs_.Forget(kPreference);
        files::Delete(temporary);
        return fail(prefs_.LastError());
    }

    // Unlike the failures above, this one must leave the temporary in place: the stored record
    // already names its time, and ExamineStorage will find the progress there.
    if (!files::CommitTemporary(path_, &why))
        return fail(why + " (the saved progress waits in the temporary for the next start)");
    return true;
}
