/*
 * Answers capability queries with fixed values, except instancing, which one process-wide flag
 * holds and a setter can switch.
 */
#include "engine/render/system_info.h"

namespace hn {

namespace {
bool instancing = true;
}

bool SystemInfo::supportsInstancing() { return instancing; }
void SystemInfo::setInstancingSupported(bool on) { instancing = on; }
bool SystemInfo::supportsRenderTextures() { return true; }
int SystemInfo::maxTextureSize() { return 4096; }

}  // namespace hn
