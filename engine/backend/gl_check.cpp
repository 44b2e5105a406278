/*
 * Drains the current context's error flags into one space-separated string; since reading clears a
 * flag, errors left by earlier GL calls turn up in the next call here.
 */
#include "engine/backend/gl_check.h"

#include <epoxy/gl.h>

namespace hn {

std::string takeGlErrors() {
    std::string out;
    // glGetError keeps one flag per kind; a lost context can report forever, so bound the loop.
    for (int i = 0; i < 16; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        // Codes the switch does not list keep this name, so the result is still non-empty for
        // them.
        const char* name = "GL_UNKNOWN_ERROR";
        switch (e) {
            case GL_INVALID_ENUM:
                name = "GL_INVALID_ENUM";
                break;
            case GL_INVALID_VALUE:
                name = "GL_INVALID_VALUE";
                break;
            case GL_INVALID_OPERATION:
                name = "GL_INVALID_OPERATION";
                break;
            case GL_INVALID_FRAMEBUFFER_OPERATION:
                name = "GL_INVALID_FRAMEBUFFER_OPERATION";
                break;
            case GL_OUT_OF_MEMORY:
                name = "GL_OUT_OF_MEMORY";
                break;
            default:
                break;
        }
        if (!out.empty()) out += ' ';
        out += name;
    }
    return out;
}

}  // namespace hn
