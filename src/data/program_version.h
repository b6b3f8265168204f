#pragma once
// The version of the programs, fixed at build: shown in the frame's caption and background and
// written into every backup; its padded text is the one version the update check compares and the
// stamp SETUP_ carries.
#include <string>

namespace saldora::version {

inline constexpr int kVersion = 11, kSubVersion = 10, kRelease = 1, kBuild = 551;
inline constexpr const char* kDate = "22/11/2023";
inline constexpr const char* kTitle = "Saldora";

// " 11.0010.01": the version right-aligned in three places, the sub-version in four digits and the
// release in two.
std::string text();
// "011.0010.01": the same with the version in three digits. The update check compares it with the
// published version, and every exit writes it to SETUP_, so the two never differ.
std::string paddedText();

} // namespace saldora::version
