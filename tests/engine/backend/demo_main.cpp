// Renders the demo room to a PNG to look at: hn_backend_demo OUT.png [WIDTHxHEIGHT]
// Runs under SDL's offscreen driver, so it needs no display.

#include <cstdio>
#include <string>

#include "test_scene.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [WIDTHxHEIGHT]\n", argv[0]);
        return 2;
    }
    int width = 1280, height = 720;
    if (argc > 2 && std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "size must be WIDTHxHEIGHT\n");
        return 2;
    }
    auto gl = hn::testing::OffscreenGl::open(width, height);
    if (!gl) {
        std::fprintf(stderr, "%s\n", gl.error.c_str());
        return 1;
    }
    hn::testing::DemoScene scene;
    std::string error;
    if (!scene.init(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    hn::RenderFrame frame;
    scene.build(frame, width, height, 200);
    gl.renderer->render(frame);
    if (!gl.renderer->writePng(argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s (%dx%d, %s)\n", argv[1], width, height, gl.window->glDescription().c_str());
    return 0;
}
