#include "cli/arguments.h"

#include <algorithm>
#include <ostream>

#include "rules/position_text.h"

namespace quorvane {

std::optional<int> ParseWholeNumber(std::string_view text, int min, int max) {
    if (text.empty()) {
        return std::nullopt;
    }
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > max) {
            return std::nullopt;  // also stops long digit strings before they overflow
        }
    }
    if (value < min) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

SplitArguments SplitOptions(const std::vector<std::string>& args) {
    SplitArguments split;
    for (const std::string& arg : args) {
        (arg.starts_with("--") ? split.options : split.positional).push_back(arg);
    }
    return split;
}

std::string JoinFrom(const std::vector<std::string>& words, std::size_t first) {
    std::string joined;
    for (std::size_t i = first; i < words.size(); ++i) {
        if (!joined.empty()) {
            joined += ' ';
        }
        joined += words[i];
    }
    return joined;
}

std::optional<std::vector<OptionValue>> ReadOptionPairs(
    const std::vector<std::string>& args, std::string_view command,
    std::initializer_list<std::string_view> known, std::ostream& err) {
    std::vector<OptionValue> pairs;
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            err << command << ": unknown argument '" << name << "'\n";
            return std::nullopt;
        }
        if (i + 1 == args.size()) {
            err << command << ": " << name << " needs a value\n";
            return std::nullopt;
        }
        pairs.push_back({name, args[i + 1]});
    }
    return pairs;
}

std::optional<std::uint64_t> ReadSeed(std::string_view value, std::string_view command,
                                      std::ostream& err) {
    const std::optional<int> seed = ParseWholeNumber(value, 0, kMaxSeed);
    if (!seed) {
        err << command << ": --seed needs a whole number from 0 to " << kMaxSeed << ", not '"
            << value << "'\n";
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*seed);
}

std::optional<DepthAndPosition> ReadDepthAndPosition(const std::vector<std::string>& positional,
                                                     std::string_view command, int maxDepth,
                                                     std::ostream& err) {
    if (positional.empty()) {
        err << command << ": missing DEPTH (a whole number from 1 to " << maxDepth << ")\n";
        return std::nullopt;
    }
    DepthAndPosition read;
    const std::optional<int> depth = ParseWholeNumber(positional[0], 1, maxDepth);
    if (!depth) {
        err << command << ": DEPTH must be a whole number from 1 to " << maxDepth << ", not '"
            << positional[0] << "'\n";
        return std::nullopt;
    }
    read.depth = *depth;
    const std::string text = JoinFrom(positional, 1);
    try {
        read.position = ParsePosition(text.empty() ? kStartPosition : text);
    } catch (const PositionTextError& e) {
        err << command << ": " << e.what() << '\n';
        return std::nullopt;
    }
    return read;
}

}  // namespace quorvane
