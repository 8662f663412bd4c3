/*
 * Shapes two texts for display by plain byte rules, without looking at language or at the file
 * system.
 */
#include "Messages.h"

#include "platform/TextUtil.h"

namespace vorsilan {

std::string ErrorBoxText(std::string_view message) {
    std::string text(message);
    // Compared unsigned, so a UTF-8 byte from 0x80 up also counts as above ".".
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

std::string ApplicationTitle(std::string_view executablePath) {
    std::string_view name = executablePath;
    if (auto slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    // "/opt/MyTool.v2.bin" ends up as "Mytool"; a name without a dot stays whole.
    name = name.substr(0, name.find('.'));
    std::string title(name);
    for (std::size_t i = 1; i < title.size(); ++i) title[i] = AsciiLower(title[i]);
    return title;
}

}  // namespace vorsilan
