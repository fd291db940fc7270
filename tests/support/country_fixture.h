#pragma once
// A small country file in cty.dat's format, one entity or prefix for each
// rule of the matching: prefixes of one and two characters, an exact call
// that beats them, every kind of override, an entity for contests only.

#include <string>

namespace beamheading::testing {

inline const std::string COUNTRY_FIXTURE =
    "Spain:                    14:  37:  EU:   40.32:     3.43:    -1.0:  EA:\n"
    "    AM,EA,EB,=EA6XX/P;\n"
    "Balearic Islands:         14:  37:  EU:   39.60:    -2.95:    -1.0:  EA6:\n"
    "    AM6,EA6,EB6;\n"
    "United States:            05:  08:  NA:   37.60:    91.87:     5.0:  K:\n"
    "    AA,K,N,W,\n"
    "    =W1AW(4)[7]<41.71/72.73>{SA}~4.0~,W6(3)[6];\n"
    "Hawaii:                   31:  61:  OC:   21.12:   157.48:    10.0:  KH6:\n"
    "    KH6,WH6;\n"
    "Alaska:                   01:  01:  NA:   61.40:   148.87:     8.0:  KL:\n"
    "    KL,KL7;\n"
    "Madeira Islands:          33:  36:  AF:   32.75:    16.95:     0.0:  CT3:\n"
    "    CT3;\r\n"
    "Sicily:                   15:  28:  EU:   37.50:   -14.00:    -1.0:  *IT9:\n"
    "    IT9;\n";

}  // namespace beamheading::testing
