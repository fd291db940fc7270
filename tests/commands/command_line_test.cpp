/*
 * Gives lists of words to parseCommandLine and checks either the fields of the CommandLine it
 * returns or the message of the UsageError it throws. No command is run: the tests end where the
 * words have been understood or refused. Accepted words are tried one command at a time, and
 * refused ones stand in a table of words and expected message. The last test takes its options
 * from the desk's help text instead, so that the help and the parser can't drift apart unnoticed.
 */
#include "commands/command_line.h"

#include <cmath>
#include <tuple>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands/help_text.h"
#include "commands/usage_error.h"
#include "failure_of.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;

// The words are views of string literals, which outlive the vector passed by value, so a result
// that still refers to them stays valid.
CommandLine parsed(std::vector<std::string_view> words) { return parseCommandLine(words); }

TEST(CommandLineWords, CommandsArgumentsAndOptions) {
    const CommandLine list = parsed({"list"});
    EXPECT_EQ(list.command, Command::List);
    EXPECT_FALSE(list.wideReport());
    EXPECT_FALSE(list.csv);

    // An option may stand before the argument or after it, and a value may be the next word
    // (--sort heading) as well as follow an equals sign (--sort=name below).
    const CommandLine find = parsed({"find", "-i", "San", "--sort", "heading", "--km"});
    EXPECT_EQ(find.command, Command::Find);
    EXPECT_EQ(find.prefix, "San");
    EXPECT_TRUE(find.ignoreCase);
    EXPECT_EQ(find.sort, SortOrder::Heading);
    EXPECT_TRUE(find.kilometres);
    EXPECT_TRUE(find.wideReport());

    // After "--" a word with a dash is an argument, where the table below has list refuse "-x" as
    // an unknown option. An empty prefix is accepted too: find complains of a missing word, not of
    // an empty one.
    const CommandLine dashed = parsed({"find", "--", "-x"});
    EXPECT_EQ(dashed.prefix, "-x");
    EXPECT_EQ(parsed({"find", ""}).prefix, "");

    // The --from between the two positions must not end up among the targets or change their
    // order. "33.87S 151.21E" is one word with a space in it; as two words it is refused, since
    // "33.87S" alone is no position.
    const CommandLine to =
        parsed({"to", "FN31", "--from=IO91wm", "33.87S 151.21E", "--long-path", "--locator", "--csv"});
    // ASSERT, because the lines below index the vector and would read past its end if a target
    // were lost.
    ASSERT_EQ(to.targets.size(), 2u);
    EXPECT_EQ(to.targets[0].text, "FN31");
    EXPECT_EQ(to.targets[1].text, "33.87S 151.21E");
    ASSERT_TRUE(to.from);
    EXPECT_EQ(to.from->text, "IO91wm");
    EXPECT_TRUE(to.longPath && to.locators && to.csv);
    EXPECT_FALSE(to.wideReport()) << "CSV whatever else is asked";

    // Size and prefix file options mix both ways of giving a value, and the numbers must come out
    // the same from either.
    const CommandLine map = parsed({"map", "--size", "500", "--rings=1000", "--to=Lo", "-o", "x.svg", "--km"});
    EXPECT_EQ(map.command, Command::Map);
    EXPECT_EQ(map.mapSize, 500);
    EXPECT_EQ(map.ringStep, 1000);
    EXPECT_THAT(map.pathPrefixes, ::testing::ElementsAre("Lo"));
    EXPECT_EQ(map.outputFile, "x.svg");
    EXPECT_TRUE(map.kilometres);
    // The first row names std::tuple so that the element type can be deduced; the other braced
    // rows are converted to it. The unit is kept apart from the number, and a radius without one
    // leaves the unit empty instead of filling in a default.
    for (const auto& [word, value, unit] : {std::tuple{"--radius=2500km", 2500.0, "km"},
                                            {"--radius=1500mi", 1500.0, "mi"},
                                            {"--radius=750.5", 750.5, ""}}) {
        const CommandLine radius = parsed({"map", word});
        ASSERT_TRUE(radius.mapRadius) << word;
        EXPECT_EQ(radius.mapRadius->value, value);
        EXPECT_EQ(radius.mapRadius->unit, unit);
    }

    EXPECT_EQ(parsed({"list", "--sort=name"}).sort, SortOrder::Name);
    EXPECT_EQ(parsed({"list", "--sort=distance"}).sort, SortOrder::Distance);
    EXPECT_EQ(parsed({"list", "--sort=table"}).sort, SortOrder::Table);
}

TEST(CommandLineWords, UsageFaultsNameWhatWasWrong) {
    // The words are those after the program's name. The message is a part of the expected text, so
    // a row can leave out whatever it does not mean to pin down.
    struct Case {
        std::vector<std::string_view> words;
        const char* message;
    };
    // Neighbouring rows keep apart faults that are easily merged: an option nobody knows (-x)
    // against one that belongs to another command (-i with list), a missing value against an empty
    // one, a number out of range (50, below 200) against one that is malformed (2k). An empty
    // rotator is tried both after an equals sign and as a word of its own, because the two arrive
    // differently.
    const std::vector<Case> cases = {
        {{"list", "--frob"}, "unknown option '--frob'"},
        {{"list", "-x"}, "unknown option '-x'"},
        {{"list", "extra"}, "list takes no arguments"},
        {{"list", "--sort=size"}, "--sort takes table, heading, distance or name (dxcc: prefix too), not 'size'"},
        {{"list", "--sort"}, "option '--sort' needs a value"},
        {{"list", "--from"}, "option '--from' needs a value"},
        {{"list", "--from=40.5,-74"}, "position '40.5,-74'"},
        {{"list", "--km=yes"}, "option '--km' takes no value"},
        {{"list", "-i"}, "option '-i' is for find only"},
        {{"find"}, "find needs the first letters of a name"},
        {{"find", "San", "Jose"}, "find takes one prefix"},
        {{"to"}, "to needs at least one position"},
        // An option the command would not use is refused, not passed over.
        {{"dxcc", "--log=missing.adi"}, "dxcc reads --log only with --needed"},
        {{"call", "W1AW", "--dxcc-table=missing.dat"}, "--dxcc-table is read with a log"},
        {{"map", "--dxcc", "--dxcc-table=missing.dat"}, "--dxcc-table is read with a log"},
        {{"to", "33.87S", "151.21E"}, "position '33.87S'"},
        {{"frob"}, "unknown command 'frob'"},
        {{"map", "--size=50"}, "option '--size' takes a whole number from 200 to 20000, not '50'"},
        {{"map", "--rings=2k"}, "option '--rings' takes a whole number"},
        {{"map", "--radius=2500 m"}, "option '--radius' takes a distance of 10 or more, as 2500km or 1500mi"},
        {{"map", "--radius=km"}, "a distance of 10 or more"},
        {{"map", "--radius=5km"}, "a distance of 10 or more"},
        {{"list", "--radius=500"}, "option '--radius' is for map and desk only"},
        {{"map", "--csv"}, "option '--csv' is not for map"},
        {{"map", "-o"}, "option '-o' needs a value"},
        {{"map", "world.svg"}, "map takes no arguments"},
        {{"list", "--size=500"}, "option '--size' is for map only"},
        {{"find", "Lo", "--to=Lo"}, "option '--to' is for map only"},
        {{"call"}, "call needs at least one call sign or prefix"},
        {{"call", "JA1ABC", "--sort=heading"}, "option '--sort' is for list, find, to and dxcc only"},
        {{"dxcc", "JA"}, "dxcc takes no arguments"},
        {{"dxcc", "--continent=XX"}, "option '--continent' takes AF, AN, AS, EU, NA, OC or SA, not 'XX'"},
        {{"list", "--sort=prefix"}, "--sort=prefix is for dxcc only"},
        {{"list", "--all"}, "option '--all' is for call and dxcc only"},
        {{"list", "--cty=cty.dat"}, "option '--cty' is not for list"},
        {{"call", "JA1ABC", "--cty="}, "option '--cty' needs a file name"},
        // An empty or malformed rotator is refused before anything is sent.
        {{"turn", "90", "--rotator="}, "option '--rotator' takes HOST[:PORT], not '':\nit is empty"},
        {{"turn", "90", "--rotator=127.0.0.1:99999"}, "the rotator's port '99999' is not a port from 1 to 65535"},
        {{"turn", "--rotator=:4533"}, "the rotator's address :4533 names no host"},
        {{"find", "Lo", "--turn", "--rotator", ""}, "not '':\nit is empty"},
    };
    // EXPECT lets the remaining rows run after one fails, and the expected message is printed to
    // tell which row it was.
    for (const Case& c : cases) {
        EXPECT_THAT(testing::failureOf<UsageError>([&] { parseCommandLine(c.words); }), HasSubstr(c.message))
            << c.message;
    }
}

}  // namespace
}  // namespace beamheading

namespace beamheading {
namespace {

// Every option the desk's help names is one the desk takes.
TEST(CommandLine, TheDesksHelpNamesOnlyOptionsTheDeskTakes) {
    // The text is read from the program's own help, so an option added there is checked here
    // without touching the test.
    const std::string help = helpTextOf("desk");
    int named = 0;
    // An option's line is known by its line break, two spaces and two dashes. The search restarts
    // one character after the last match, which would otherwise be found again for ever.
    for (std::size_t at = 0; (at = help.find("\n  --", at)) != std::string::npos; ++at) {
        // The name starts at + 3, past the line break and the two spaces. With a match at 10,
        // "--size=" has its dashes at 13 and its equals sign at 19, so 19 - 10 - 3 = 6 characters
        // are taken: "--size".
        const std::size_t end = help.find_first_of("=[ \n", at + 3);
        const std::string option = help.substr(at + 3, end - at - 3);
        // An option shown with an equals sign is given the value 1, so that it is not refused for
        // lacking one.
        const std::string word = help[end] == '=' ? option + "=1" : option;
        const std::string fault =
            testing::failureOf<UsageError>([&] { parseCommandLine({"desk", "-", word}); });
        // The wording looked for is that of "option '--size' is for map only". A complaint about
        // the value 1 itself does not fail the test.
        EXPECT_EQ(fault.find(" is for "), std::string::npos) << option << ": " << fault;
        ++named;
    }
    // If the help's layout changed, the loop might match nothing and pass without a check; the
    // count turns that into a failure.
    EXPECT_GT(named, 20);
}

}  // namespace
}  // namespace beamheading
