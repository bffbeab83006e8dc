// The rasteriser belongs to the sprite generator tool, not to the engine; compile it in here too.
#include "tools/spritegen/raster.cpp"
