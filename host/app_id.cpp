/*
 * Turns a four-character application code into its A_long id through PF_FOURCC, each character
 * taken as an unsigned byte.
 */
#include "host/app_id.h"

#include <stdexcept>

namespace host {

A_long app_id_from_code(std::string_view code) {
  if (code.size() != 4)
    throw std::invalid_argument("an application id has four characters: " + std::string(code));
  return static_cast<A_long>(
      PF_FOURCC(static_cast<unsigned char>(code[0]), static_cast<unsigned char>(code[1]),
                static_cast<unsigned char>(code[2]), static_cast<unsigned char>(code[3])));
}

}  // namespace host
