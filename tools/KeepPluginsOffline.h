#pragma once

#include <cstdlib>

namespace korvo::tools
{
// Our tools load the plug-in to render, inspect or soak it, never to ask about updates: every instance
// they create stays offline, as if the user had turned the check off.
inline void keepPluginsOffline()
{
#if defined(_WIN32)
    _putenv_s("KORVO_NO_UPDATE_CHECK", "1");
#else
    setenv("KORVO_NO_UPDATE_CHECK", "1", 1);
#endif
}
} // namespace korvo::tools
