#pragma once

#include "tools/render/RenderOptions.h"

namespace korvo::render
{
// Renders every input of a batch into the output folder, each in a korvo-render process of its own (one
// plug-in instance each, so every output is exactly that of a render of the file alone), as many at once
// as the machine has cores. An input that fails does not stop the others; the summary lists it. Returns
// the exit code: 0 when every file rendered.
int runBatch(const RenderOptions& options);
} // namespace korvo::render
