/*
 * Turns the words of a command line into numbers, option pairs and board positions, and words the
 * errors for those that do not fit. The readers return an empty optional on bad input after
 * writing one line that starts with the command's name, so callers only have to stop.
 * ParseWholeNumber is the exception: it stays silent and leaves the message to its caller. Text
 * from the user passes through Escaped or Quoted before it is repeated, which keeps control
 * characters and line breaks out of the terminal.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <ostream>

#include "rules/position_text.h"
#include "rules/position_validity.h"

namespace quorvane {

std::string Escaped(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a byte above 0x7f would be negative and the shift below would give
        // a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\t') {
            escaped += "\\t";
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\\') {
            escaped += "\\\\";
        } else if (byte < 0x20 || byte > 0x7e) {
            // Two hex digits, high half first: byte 0x1b gives 1 and 11, written as \x1b.
            escaped += "\\x";
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 15];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string Quoted(std::string_view argument) {
    std::string escaped = Escaped(argument);
    // The cut comes after escaping, so the limit counts the characters shown, without the two
    // quotes. An escaped text of 100 characters keeps 77 and gains "...", which makes 80; the cut
    // may fall inside an escape.
    if (escaped.size() > kMaxQuotedLength) {
        escaped.resize(kMaxQuotedLength - 3);
        escaped += "...";
    }
    return "'" + escaped + "'";
}

// Builds the value digit by digit and gives up as soon as it passes max: "25" with a max of 20
// fails at the second digit. The minimum can only be checked at the end, since early digits may
// still be below it. Leading zeros are accepted, so "007" is 7.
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

// Looks at each word alone, so the value of an option such as "--seed 7" would land among the
// positional words. A command with such options has to take them out first or use ReadOptionPairs.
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
    // Names sit at the even indexes. The word after a name is taken as its value whatever it looks
    // like, even if it starts with "--", and repeated names are all kept for the caller to judge.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            err << command << ": unknown argument " << Quoted(name) << '\n';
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
        err << command << ": --seed needs a whole number from 0 to " << kMaxSeed << ", not "
            << Quoted(value) << '\n';
        return std::nullopt;
    }
    // The range starts at 0, so widening to unsigned cannot turn a negative number into a huge
    // seed.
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
        err << command << ": DEPTH must be a whole number from 1 to " << maxDepth << ", not "
            << Quoted(positional[0]) << '\n';
        return std::nullopt;
    }
    read.depth = *depth;
    // Index 0 was the depth, so the position starts at index 1.
    const std::optional<BoardState> position = ReadPosition(positional, 1, command, err);
    if (!position) {
        return std::nullopt;
    }
    read.position = *position;
    return read;
}

std::optional<BoardState> ReadPosition(const std::vector<std::string>& positional,
                                       std::size_t first, std::string_view command,
                                       std::ostream& err) {
    // Only a missing position means the start. An empty quoted argument still counts as a word and
    // is refused by the blank check below.
    if (positional.size() <= first) {
        return ParsePosition(kStartPosition);
    }
    // The shell splits an unquoted position at its spaces, so "8/8/8/8/8/8/8/8 w -" may arrive as
    // three words; joining them gives the same text as one quoted argument.
    const std::string text = JoinFrom(positional, first);
    if (text.find_first_not_of(" \t\n\r\f\v") == std::string::npos) {
        err << command << ": POSITION is empty (leave it out for the start position)\n";
        return std::nullopt;
    }
    try {
        const BoardState position = ParsePosition(text);
        // Malformed text has already thrown by now, so this check sees only positions that could
        // be parsed.
        if (const std::optional<std::string> problem = PositionValidity::Problem(position)) {
            err << command << ": unreachable position: " << *problem << '\n';
            return std::nullopt;
        }
        return position;
    } catch (const PositionTextError& e) {
        // The message may repeat a piece of the text: keep it to one short line.
        std::string message = Escaped(e.what());
        // A message longer than 160 characters is cut to 157 plus "...", again after escaping.
        if (message.size() > 2 * kMaxQuotedLength) {
            message.resize(2 * kMaxQuotedLength - 3);
            message += "...";
        }
        err << command << ": " << message << '\n';
        return std::nullopt;
    }
}

}  // namespace quorvane
