#pragma once
// The data files: the station file "station.dat" and the city table
// "location.dat", both in the record format of record_format.h, in the
// current folder, their names matched without regard to letter case.
//
// What this library offers:
// - StationRecord, loadStation, saveStation, enterStation (station.h)
// - CityRecord, openCityTable, readCity, addCities (city_table.h)
// - RecordReader and RecordWriter, the record line format (record_*.h)
// - the file seam, FileSystem, and RealFileSystem on the disk (*file_system.h)

#include "city_table.h"
#include "data_file_names.h"
#include "file_system.h"
#include "real_file_system.h"
#include "record_format.h"
#include "record_reader.h"
#include "record_writer.h"
#include "station.h"
