/*
 * Replaces the engine log's sink with one that drops each message.
 */
#include "fuzz_util.h"

#include "engine/core/log.h"

namespace hn::fuzz {

void quietLog() {
    Log::setSink([](LogLevel, const std::string&) {});
}

}  // namespace hn::fuzz
