#pragma once

#include "plugin/ParameterTable.h"

#include <array>

// What the real-click tests of the plug-in's window and of the Standalone app share.
namespace korvo::test
{
// The toggles whose click always flips their own switch and nothing else.
inline constexpr std::array<int, 7> plainToggles {
    parameterIndex("dbEnable"),      parameterIndex("dbDistortionEnable"), parameterIndex("dbFilterEnable"),
    parameterIndex("dbHPDelayLink"), parameterIndex("dbLPDelayLink"),      parameterIndex("dbDelayEnable"),
    parameterIndex("dbDelayRev")
};

// How long a click may take to be answered, in milliseconds. A sanitizer slows the program down several
// times; a click left in Xlib's queue is never answered at all until the server sends another event, so
// any wait without one tells the two apart.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
inline constexpr int clickAnswerMilliseconds = 600;
#else
inline constexpr int clickAnswerMilliseconds = 100;
#endif
#else
inline constexpr int clickAnswerMilliseconds = 100;
#endif
} // namespace korvo::test
