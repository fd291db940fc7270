#pragma once
// The country file: DXCC entities and the call signs that belong to them.
// Stands on the text base alone.
//
// What this library offers:
// - parseCountryFile, CountryFile, Entity (country_file.h)
// - entityOfCall: the entity of a call sign or prefix (call_lookup.h)

#include "call_lookup.h"
#include "country_file.h"
