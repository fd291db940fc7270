/*
 * Builds the candidate paths from two directories fixed at build time, the installed one first.
 */
#include "build_settings.h"
#include "shipped_data.h"

namespace beamheading {

std::vector<std::string> shippedDataPaths(std::string_view name) {
    return {std::string(INSTALLED_DATA_DIR) + "/" + std::string(name),
            std::string(SOURCE_DATA_DIR) + "/" + std::string(name)};
}

}  // namespace beamheading
