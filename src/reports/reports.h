#pragma once
// The reports: the one listing loop and every line a listing is written in,
// with all the number text they need. Stands on the console, beam and the
// data files.
//
// What this library offers:
// - the listing loop, listTable, its rows (BeamRow) and name filters
//   (beam_listing.h); the station a report is worked out from (report_station.h)
// - the interactive listing's line (result_line.h), the wider report
//   (wide_report.h) and CSV (csv_report.h)
// - rows held in memory and sorted (kept_rows.h)
// - number text: the listing's masks (masked_number.h); plain numbers,
//   distances with their unit and positions (number_text.h)

#include "beam_listing.h"
#include "csv_report.h"
#include "kept_rows.h"
#include "masked_number.h"
#include "number_text.h"
#include "report_station.h"
#include "result_line.h"
#include "wide_report.h"
