// The desktop links Debian's stb library, which holds the Vorbis decoder; the browser build
// compiles the same header's decoder in. Clips are decoded from memory only.
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
