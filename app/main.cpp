// hungry-nights: the game in a window, or headless for tests and scripted play.

#include <cstdio>
#include <string>

#include "app/options.h"
#include "app/register_all.h"
#include "app/runner.h"

#ifdef HN_HAVE_WINDOW
#include "app/window_main.h"
#endif

// Turns the command line into one run and its exit status: a bad argument gives the error and
// usage on stderr with 2, and --help prints the usage and gives 0. Types are registered before the
// window or the Runner starts, because scenes and scripts look them up by name.
int main(int argc, char** argv) {
    hn::app::Options options;
    std::string error;
    if (!hn::app::parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "hungry-nights: %s\n%s\n", error.c_str(), hn::app::usage());
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", hn::app::usage());
        return 0;
    }
    hn::app::registerAllTypes();
    hn::app::UiBridge ui = hn::app::makeUiBridge();
    if (!options.headless) {
#ifdef HN_HAVE_WINDOW
        return hn::app::runWindow(options, ui);
#else
        std::fprintf(stderr, "hungry-nights: this build has no window yet; running the headless runner on scene %d\n",
                     options.scene);
        // Set before options is copied into the Runner, which reads it to choose the fixed random
        // seed and a fresh preference store.
        options.headless = true;
#endif
    }
    hn::app::Runner runner(options, ui);
    return runner.runHeadless();
}
