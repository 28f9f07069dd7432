#pragma once

namespace content {

// Where the packed assets live: $KELVORA_ASSETS when set, else the nearest share/kelvora at or
// above the executable's folder (bin/../share/kelvora when installed, the build folder's
// share/kelvora in a build tree). Found once per run.
const char* AssetsDir();

}  // namespace content
