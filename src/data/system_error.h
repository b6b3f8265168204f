#pragma once
// The system's error numbers (errno) told in the user's language.
#include <string>

namespace saldora {

std::string systemErrorText(int error);

} // namespace saldora
