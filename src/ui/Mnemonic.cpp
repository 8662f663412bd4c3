#include "Mnemonic.h"

#include "platform/TextUtil.h"

namespace vorsilan {

char MnemonicOf(std::string_view caption) {
    for (std::size_t at = 0; at + 1 < caption.size(); ++at) {
        if (caption[at] != '&') continue;
        char marked = caption[++at];
        if (marked == '&') continue;  // "&&": a plain "&"
        // The keys reported with Alt are ASCII letters and digits only.
        if (static_cast<unsigned char>(marked) >= 0x80) return 0;
        return AsciiUpper(marked);
    }
    return 0;
}

std::string WithoutMnemonic(std::string_view caption) {
    std::string text;
    for (std::size_t at = 0; at < caption.size(); ++at) {
        if (caption[at] == '&' && at + 1 < caption.size()) ++at;
        text += caption[at];
    }
    return text;
}

}  // namespace vorsilan
