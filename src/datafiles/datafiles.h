#pragma once
// The data files: their formats and the file interface they are read and
// written through. Stands on the text base alone.
//
// What this library offers:
// - FileSystem, the data folder's interface, and readWhole (file_system.h),
//   with RealFileSystem, the folder on disk (real_file_system.h)
// - the record format (record_format.h), read by RecordReader
//   (record_reader.h) and appended by RecordWriter (record_writer.h)
// - the two files' names in any letter case, and what to say when one is
//   missing (data_file_names.h)
// - the station file (station.h) and the city table (city_table.h)
// - where the data the program ships is looked for (shipped_data.h)

#include "city_table.h"
#include "data_file_names.h"
#include "file_system.h"
#include "real_file_system.h"
#include "record_format.h"
#include "record_reader.h"
#include "record_writer.h"
#include "shipped_data.h"
#include "station.h"
