#include "command_line.h"

#include <charconv>
#include <optional>

#include "position_text.h"
#include "usage_error.h"

namespace beamheading {

namespace {

std::optional<Command> commandNamed(std::string_view word) {
    if (word == "list") return Command::List;
    if (word == "find") return Command::Find;
    if (word == "to") return Command::To;
    if (word == "map") return Command::Map;
    return std::nullopt;
}

// A whole number from `least` to `most`, or a usage fault naming the option.
int wholeNumberOf(std::string_view option, std::string_view value, int least, int most) {
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < least || number > most) {
        throw UsageError("option '" + std::string(option) + "' takes a whole number from " + std::to_string(least) +
                         " to " + std::to_string(most) + ", not '" + std::string(value) + "'");
    }
    return number;
}

SortOrder sortOrderNamed(std::string_view value) {
    if (value == "table") return SortOrder::Table;
    if (value == "heading") return SortOrder::Heading;
    if (value == "distance") return SortOrder::Distance;
    if (value == "name") return SortOrder::Name;
    throw UsageError("--sort takes table, heading, distance or name, not '" + std::string(value) + "'");
}

// The words one after the other; an option's value is the rest of its word
// after "=", or the next word.
class Words {
public:
    explicit Words(const std::vector<std::string_view>& words) : words_(words) {}
    bool done() const { return next_ == words_.size(); }
    std::string_view take() { return words_[next_++]; }
    std::string_view valueOf(std::string_view option, std::string_view inlineValue, bool hasInline) {
        if (hasInline) return inlineValue;
        if (done()) throw UsageError("option '" + std::string(option) + "' needs a value");
        return take();
    }

private:
    const std::vector<std::string_view>& words_;
    std::size_t next_ = 0;
};

void takeArgument(CommandLine& line, std::string_view word, bool& hasPrefix) {
    switch (line.command) {
    case Command::List:
        throw UsageError("list takes no arguments, only options: '" + std::string(word) + "'");
    case Command::Map:
        throw UsageError("map takes no arguments, only options: '" + std::string(word) + "'");
    case Command::Find:
        if (hasPrefix) throw UsageError("find takes one prefix; quote a name with blanks: '" + std::string(word) + "'");
        line.prefix = word;
        hasPrefix = true;
        return;
    case Command::To:
        line.targets.push_back({std::string(word), parsePosition(word)});
        return;
    }
}

}  // namespace

bool isCommandWord(std::string_view word) { return commandNamed(word).has_value(); }

CommandLine parseCommandLine(const std::vector<std::string_view>& words) {
    if (words.empty()) throw UsageError("no command given");
    const std::optional<Command> command = commandNamed(words.front());
    if (!command) throw UsageError("unknown command '" + std::string(words.front()) + "'");
    CommandLine line;
    line.command = *command;
    const std::vector<std::string_view> rest(words.begin() + 1, words.end());
    Words next(rest);
    bool hasPrefix = false;
    bool optionsEnded = false;
    while (!next.done()) {
        const std::string_view word = next.take();
        if (optionsEnded || word.size() < 2 || word.front() != '-') {
            takeArgument(line, word, hasPrefix);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = word.find('=');
        const bool hasInline = word.starts_with("--") && equals != std::string_view::npos;
        const std::string_view option = hasInline ? word.substr(0, equals) : word;
        const std::string_view inlineValue = hasInline ? word.substr(equals + 1) : std::string_view();
        const bool forMap = option == "--size" || option == "--rings" || option == "--to" || option == "-o" ||
                            option == "--output";
        const bool forReports = option == "--long-path" || option == "--locator" || option == "--csv" ||
                                option == "--sort" || option == "--ignore-case" || option == "-i";
        if (forMap && line.command != Command::Map) {
            throw UsageError("option '" + std::string(option) + "' is for map only");
        }
        if (forReports && line.command == Command::Map) {
            throw UsageError("option '" + std::string(option) + "' is not for map");
        }
        const auto flag = [&](bool& target) {
            if (hasInline) throw UsageError("option '" + std::string(option) + "' takes no value");
            target = true;
        };
        if (option == "--long-path") {
            flag(line.longPath);
        } else if (option == "--km") {
            flag(line.kilometres);
        } else if (option == "--locator") {
            flag(line.locators);
        } else if (option == "--csv") {
            flag(line.csv);
        } else if (option == "--ignore-case" || option == "-i") {
            if (line.command != Command::Find) throw UsageError("option '" + std::string(option) + "' is for find only");
            flag(line.ignoreCase);
        } else if (option == "--sort") {
            line.sort = sortOrderNamed(next.valueOf(option, inlineValue, hasInline));
        } else if (option == "--from") {
            const std::string_view value = next.valueOf(option, inlineValue, hasInline);
            line.from = {std::string(value), parsePosition(value)};
            line.hasFrom = true;
        } else if (option == "--size") {
            line.mapSize = wholeNumberOf(option, next.valueOf(option, inlineValue, hasInline), 200, 20000);
        } else if (option == "--rings") {
            line.ringStep = wholeNumberOf(option, next.valueOf(option, inlineValue, hasInline), 100, 20000);
        } else if (option == "--to") {
            line.pathPrefix = next.valueOf(option, inlineValue, hasInline);
            line.hasPathPrefix = true;
        } else if (option == "-o" || option == "--output") {
            const std::string_view value = next.valueOf(option, inlineValue, hasInline);
            if (value.empty()) throw UsageError("option '" + std::string(option) + "' needs a file name");
            line.outputFile = value;
        } else {
            throw UsageError("unknown option '" + std::string(option) + "'");
        }
    }
    if (line.command == Command::Find && !hasPrefix) throw UsageError("find needs the first letters of a name");
    if (line.command == Command::To && line.targets.empty()) throw UsageError("to needs at least one position");
    return line;
}

}  // namespace beamheading
