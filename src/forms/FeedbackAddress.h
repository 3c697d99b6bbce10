#pragma once

// The authors' feedback address, used by every "mailto:" link of the program.
inline constexpr const char *kFeedbackAddress = "feedback@kelvo.example";
