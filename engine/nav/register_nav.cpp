/*
 * Adds the agent type to reflection under a fixed string name.
 */
#include "engine/nav/register_nav.h"

#include "engine/nav/nav_mesh_agent.h"
#include "engine/scene/reflect.h"

namespace hn {

void registerNavTypes() { Reflection::add<NavMeshAgent>("NavMeshAgent"); }

}  // namespace hn
