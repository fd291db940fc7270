// A country file an attacker or a clumsy edit made, read through the real
// program's call, dxcc and map --dxcc: every number out of its range, nan
// and inf, a bad continent, a control byte, a file cut short; each a message
// naming the file, the line and the field, status 1, nothing half written.

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "failure_of.h"
#include "run_in_folder.h"
#include "scratch_folder.h"

namespace beamheading {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::runInFolder;
using testing::ScratchFolder;

const std::string HEAD = "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\n";

TEST(HostileCountryFile, EveryNumberInItsRangeAndNoByteThatIsNotText) {
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {"Japan: 25: 45: AS: 36.40: -138.38: inf: JA:\n JA;\n", "line 1: the UTC offset 'inf' is not a number"},
        {"Japan: 25: 45: AS: 36.40: -138.38: nan: JA:\n JA;\n", "line 1: the UTC offset 'nan' is not a number"},
        {"Japan: 25: 45: AS: 36.40: -138.38: 2e17: JA:\n JA;\n", "the UTC offset '2e17' is not from -14 to 14"},
        {"Japan: 25: 45: AS: 36.40: -138.38: -9.1: JA:\n JA;\n", "the UTC offset '-9.1' is not in quarter hours"},
        {"Japan: nan: 45: AS: 36.40: -138.38: -9: JA:\n JA;\n", "the CQ zone 'nan' is not a number"},
        {"Japan: 25: 91: AS: 36.40: -138.38: -9: JA:\n JA;\n", "the ITU zone '91' is not a zone from 1 to 90"},
        {"Japan: 25: 45: XX: 36.40: -138.38: -9: JA:\n JA;\n", "the continent 'XX' is not one of AF, AN"},
        {"Japan: 25: 45: AS: 90.5: -138.38: -9: JA:\n JA;\n", "the latitude '90.5' is not from -90 to 90"},
        {"Japan: 25: 45: AS: 36.4: -180.01: -9: JA:\n JA;\n", "the longitude '-180.01' is not from -180 to 180"},
        {HEAD + " JA,=JA1ABC~inf~;\n", "line 2: the UTC offset 'inf' is not a number"},
        {HEAD + " JA,=JA1ABC<999/-999>;\n", "line 2: the latitude '999' is not from -90 to 90"},
        {HEAD + " JA,=JA1ABC<nan/1>;\n", "line 2: the latitude 'nan' is not a number"},
        {HEAD + " JA,=JA1ABC(99);\n", "line 2: the CQ zone '99' is not a zone from 1 to 40"},
        {HEAD + " JA,=JA1ABC{ZZ};\n", "line 2: the continent 'ZZ' is not one of"},
        {"Ja\x1b[2Jpan: 25: 45: AS: 36.40: -138.38: -9: JA:\n JA;\n", "the entity's name 'Ja?[2Jpan' holds a control"},
        {"Ja\xffpan: 25: 45: AS: 36.40: -138.38: -9: JA:\n JA;\n", "holds a control character or is not UTF-8"},
        // Being rewritten a line at a time: cut before its last ';'.
        {HEAD + " JA,JE,JF,\n", "the file ends before the ';' that ends the last entity's prefixes"},
    };
    for (const char* command : {"call JA1ABC", "dxcc", "map --dxcc -o map.svg"}) {
        for (const Case& c : cases) {
            ScratchFolder folder;
            folder.write("station.dat", "\"W9XYZ\",\"\",\"\",\"\",\"\",\"\",40,90\r\n");
            folder.write("cty.dat", c.file);
            const int status =
                runInFolder(folder, std::string("\"$BEAMHEADING\" ") + command + " > out.txt 2> err.txt");
            EXPECT_EQ(status, 1) << command << "\n" << c.file;
            const std::string err = testing::asOneLine(folder.read("err.txt"));
            EXPECT_THAT(err, HasSubstr("beamheading: cty.dat, line ")) << command << "\n" << c.file;
            EXPECT_THAT(err, HasSubstr(c.message)) << command << "\n" << c.file;
            EXPECT_EQ(folder.read("out.txt"), "") << command << ": nothing written before the fault was found";
            EXPECT_FALSE(std::filesystem::exists(folder.path() / "map.svg"));
            EXPECT_THAT(err, Not(HasSubstr("\x1b"))) << "a raw escape reached the terminal";
        }
    }
}

}  // namespace
}  // namespace beamheading
