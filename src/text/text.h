#pragma once
// The text base every other part of the program stands on.
//
// What this library offers:
// - FatalError, the program's one way of failing (fatal_error.h)
// - characters of a text: columnsOf, printableColumns, printableText, one
//   UTF-8 decoder (utf8SequenceLength) and one ASCII case fold (lowerAscii)
//   (text_columns.h)
// - plain numbers read and written without the locale: trimBlanks,
//   parseDecimal, significantText (plain_numbers.h)
// - names folded for a search without regard to case or accents, through
//   ICU (search_fold.h)

#include "fatal_error.h"
#include "plain_numbers.h"
#include "search_fold.h"
#include "text_columns.h"
