#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorsilan::fuzz {

// The physical lines of a text, each with its line break ("\n", "\r\n" or none for a last line).
inline std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto lf = text.find('\n');
        std::size_t length = lf == std::string_view::npos ? text.size() : lf + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// The same for a text whose lines may also end with a lone "\r", as profile files' may.
inline std::vector<std::string_view> SplitLinesAtAnyBreak(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        auto end = text.find_first_of("\r\n");
        std::size_t length = end == std::string_view::npos       ? text.size()
                             : text.compare(end, 2, "\r\n") == 0 ? end + 2
                                                                 : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

inline std::string_view WithoutBreak(std::string_view line) {
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// True when now is old with only a line break added after it (old being a last line without one).
inline bool GainsBreak(std::string_view old, std::string_view now) {
    if (old.ends_with('\n') || !now.starts_with(old)) return false;
    std::string_view added = now.substr(old.size());
    return added == "\n" || added == "\r\n";
}

// How two texts differ, line by line: the lines both start with, those both end with, and the
// two differing middles between.
struct LineDiff {
    std::vector<std::string_view> before, after;  // the differing middles
};

inline LineDiff DiffLines(const std::vector<std::string_view>& a,
                          const std::vector<std::string_view>& b) {
    std::size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    LineDiff diff;
    diff.before.assign(a.begin() + prefix, a.end() - suffix);
    diff.after.assign(b.begin() + prefix, b.end() - suffix);
    return diff;
}

inline LineDiff DiffLines(std::string_view unedited, std::string_view edited) {
    return DiffLines(SplitLines(unedited), SplitLines(edited));
}

}  // namespace vorsilan::fuzz
