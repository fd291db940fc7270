/*
 * Checks the parsers that turn a typed line into one float or a pair of floats, or into
 * std::nullopt when the entry is to be refused. The cases are independent of each other; only the
 * locale test touches process-wide state, and it puts that back.
 */
#include "console/entry_values.h"

#include <clocale>

#include <gtest/gtest.h>

namespace beamheading {
namespace {

// Blank entries count as 0 and are not refused. Values outside the range of a float are refused at
// both ends: 1e99 does not become infinity, nor 1e-50 zero.
TEST(NumberEntry, TakesOneDecimalNumberAndRefusesEverythingElse) {
    const struct {
        const char* entry;
        std::optional<float> value;
    } cases[] = {
        {"", 0.0f},    {"   ", 0.0f},       {"1", 1.0f},      {"-12.05", -12.05f}, {"+3", 3.0f}, {".5", 0.5f},
        {"5.", 5.0f},  {" 40.75 ", 40.75f}, {"1e3", 1000.0f}, {"2.5E-1", 0.25f},   {"abc", {}},  {"1 2", {}},
        {"1,5", {}},   {"1e99", {}},        {"-1e99", {}},    {"inf", {}},         {"nan", {}},  {"0x10", {}},
        {".", {}},     {"-", {}},           {"1e", {}},       {"1e+", {}},         {"--1", {}},  {"1.2.3", {}},
        {"12abc", {}}, {"1e-50", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseNumberEntry(c.entry), c.value) << '"' << c.entry << '"';
    }
}

TEST(NumberEntry, DoesNotDependOnTheLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string that the pointer refers to.
    const std::string saved = old ? old : "C";
    // A failed setlocale changes nothing, so skipping here leaves no locale to restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale on this machine";
    EXPECT_EQ(parseNumberEntry("40.5"), 40.5f);
    // German uses the comma as its decimal mark, so a locale-aware parser would accept this as
    // 40.5.
    EXPECT_EQ(parseNumberEntry("40,5"), std::nullopt);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(NumberPairEntry, IsTwoNumbersSeparatedByAComma) {
    using Pair = std::pair<float, float>;
    EXPECT_EQ(parseNumberPairEntry("40,30"), Pair(40, 30));
    EXPECT_EQ(parseNumberPairEntry(" 40 , 30 "), Pair(40, 30));
    EXPECT_EQ(parseNumberPairEntry("-40,-30"), Pair(-40, -30));
    EXPECT_EQ(parseNumberPairEntry("40.5"), Pair(40.5f, 0));
    EXPECT_EQ(parseNumberPairEntry(""), Pair(0, 0));
    // Once there is a comma, both sides must hold a number; blank does not mean 0 here.
    EXPECT_EQ(parseNumberPairEntry("40,"), std::nullopt);
    EXPECT_EQ(parseNumberPairEntry(",30"), std::nullopt);
    EXPECT_EQ(parseNumberPairEntry("40,30,1"), std::nullopt);
    EXPECT_EQ(parseNumberPairEntry("north"), std::nullopt);
}

}  // namespace
}  // namespace beamheading
