// The desktop links Debian's stb library; the browser build compiles the same header's decoder
// in (the catalogue reads image sizes with it).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
