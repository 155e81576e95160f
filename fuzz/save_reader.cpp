// Fuzzes the save file reader: any bytes at all must be read or refused with a message, never
// crash; whatever it accepts must come back the same through the writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/GameData.h"
#include "game/core/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GameData read;
    std::string error;
    if (SaveFile::FromXml(text, read, &error)) {
        GameData again;
        if (!SaveFile::FromXml(SaveFile::ToXml(read), again) || !(again == read))
            __builtin_trap();  // the writer and the reader disagree
    } else if (error.empty()) {
        __builtin_trap();  // a refusal must say why
    }
    // The recorded write time is read from text too.
    if (const auto ticks = SaveFile::DecodeWriteTime(text.substr(0, 64))) {
        if (SaveFile::DecodeWriteTime(SaveFile::EncodeWriteTimeText(*ticks)) != ticks)
            __builtin_trap();
    }
    return 0;
}
