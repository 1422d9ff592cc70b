// Terminal bytes of any kind read into keys as the terminal reads them: characters through
// the UTF-8 reader, and what follows an Esc through read_escape. No byte may hold up the
// keys after it: every ASCII byte outside an Esc sequence comes out as itself at once.
#include <cstdlib>
#include <string_view>

#include "platform/terminal.h"

namespace {

bool is_unicode_scalar(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    varn::Utf8Reader reader;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto byte = static_cast<std::uint8_t>(bytes[at++]);
        const auto character = reader.take(byte);
        if (byte < 0x80 && character != byte) std::abort();
        if (!character) continue;
        if (!is_unicode_scalar(*character)) std::abort();
        if (*character != 27) {
            const auto key = varn::key_of_character(*character);
            if (key && (*key < 0 || *key > 0xFF)) std::abort();
            continue;
        }
        std::size_t ascii = 0;
        while (ascii < varn::escape_read_limit && at + ascii < bytes.size() &&
               static_cast<std::uint8_t>(bytes[at + ascii]) < 0x80)
            ++ascii;
        const varn::EscapeReading reading = varn::read_escape(bytes.substr(at, ascii));
        if (reading.used > ascii) std::abort();
        at += reading.used;
    }
    return 0;
}
