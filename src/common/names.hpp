// Names built from the simulation identifier.
#pragma once

#include <string>

#include "common/texts.hpp"

namespace kalnoz {

// The simulation identifier without its leading and trailing blanks, as it
// enters file names and plot titles.
inline std::string sim_identifier(const std::string& sim_id) { return trim(adjustl(sim_id)); }

// Prefix of every result file name: the output folder, "kalnoz-" and the
// identifier.
inline std::string out_prefix(const std::string& sim_id) {
    return "./kalnoz-output/kalnoz-" + sim_identifier(sim_id);
}

}  // namespace kalnoz
