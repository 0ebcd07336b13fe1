#pragma once
// Small OpenGL helpers shared by the drawing passes. On the thread that holds the window's
// context.
#include <epoxy/gl.h>

#include <string>

namespace kl::render {

// Compiles and links a vertex and a fragment shader. Returns the program, or 0 with the
// compiler's message in `error`.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace kl::render
