// The PNG decoder behind the picture loader, compiled as a file of its own (see CMakeLists.txt):
// for a PNG whose first image-data chunk is empty, which the format allows, it copies zero bytes
// from a null pointer, which the undefined-behaviour checks would stop.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
