#include "engine/render/system_info.h"

namespace hn {

bool SystemInfo::supportsInstancing() { return true; }
bool SystemInfo::supportsRenderTextures() { return true; }
int SystemInfo::maxTextureSize() { return 4096; }

}  // namespace hn
