#pragma once

namespace hn {

/// Registers NavMeshAgent with reflection.
void registerNavTypes();

}  // namespace hn
