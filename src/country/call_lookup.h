#pragma once
// Which entity a call sign or prefix belongs to, as the country file and
// the loggers' habits say:
// - letter case does not matter; an exact entry ("=CALL") wins over any
//   prefix, otherwise the longest prefix the call begins with;
// - a portable call, PREFIX/CALL or CALL/PREFIX, belongs to the part that
//   is the prefix: the one that is not a complete call sign (letters, a
//   digit, letters), or the shorter when both could be ("CT3/W1AW" is
//   Madeira, "W1AW/KH6" Hawaii);
// - /P, /M, /A, /QRP, /QRPP, /LGT, /B add nothing; a lone digit ("W1AW/4")
//   changes only the call area and keeps the home call's entity;
// - /MM and /AM, maritime and aeronautical mobile, belong to no entity.

#include <optional>
#include <string>
#include <string_view>

#include "country_file.h"

namespace beamheading {

struct CallEntity {
    const Entity* entity;  // nullptr when the call belongs to none
    EntityFacts facts;     // the matched entry's, overrides applied
    std::string matched;   // the prefix or exact call that matched, or why none did
};

/// What `call` belongs to. entity is nullptr for a call that matches
/// nothing, and for /MM and /AM (matched says which).
/// Letters, digits and '/', 20 at most: a call sign or prefix as the
/// country file knows them ("W1AW-1" and "W1AW." are none).
bool isCallSign(std::string_view text);

/// The part of a call that says where it is, as callKey writes it, a call
/// area's digit applied: "w6aw" for W1AW/6, "vk6" for VK6/W1AW, "ja1abc"
/// for JA1ABC/P.
std::string callOfItsPlace(std::string_view call);

/// The DXCC entity, or with `contestEntities` first those that count in
/// some contests only ("*").
CallEntity entityOfCall(const CountryFile& file, std::string_view call, bool contestEntities = false);

}  // namespace beamheading
