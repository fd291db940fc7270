/*
 * Opens the city table and reads each record in the order the file stores its fields: two texts,
 * then latitude and longitude.
 */
#include "city_table.h"

#include "data_file_names.h"

namespace beamheading {

RecordReader openCityTable(FileSystem& files) {
    OpenedDataFile opened = openDataFile(files, CITY_TABLE);
    return RecordReader(std::move(opened.file), opened.name);
}

void readCity(RecordReader& reader, CityRecord& city) {
    reader.readText(city.name, "name");
    reader.readText(city.stateCountry, "state/country");
    city.latitude = reader.readNumber("latitude");
    city.longitude = reader.readNumber("longitude");
}

}  // namespace beamheading
