// libFuzzer harness for the shortcut (.lnk) reader, built by CMakeLists.txt here (see
// README.md). Shortcut files come from anywhere on the prefix's drives.
//
// Beyond not crashing, it checks the reader's answer: a refusal names the file, a found
// target is a non-empty path without NUL bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "format/CodePage.h"
#include "format/ShortcutReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const brindle::CodePage codePage(1252);
    const std::vector<std::uint8_t> bytes(data, data + size);
    const brindle::ShortcutTarget target = brindle::DecodeShortcut(bytes, "fuzz.lnk", codePage);
    if (!target) {
        if (target.error().message().rfind("fuzz.lnk: ", 0) != 0) std::abort();
    } else if (const auto& path = target.value()) {
        if (path->empty() || path->find('\0') != std::string::npos) std::abort();
    }
    return 0;
}
