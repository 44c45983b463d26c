// Frees the work images that the lens routines keep for the whole run.
#include "app/bulge.h"
#include "app/convex_lens.h"
#include "platform/pc.h"

void free_lens_work_images() {
  if (lens_cache.stretch_image != nullptr) pc::mem_free(lens_cache.stretch_image);
  if (lens_cache.lens_image != nullptr) pc::mem_free(lens_cache.lens_image);
  if (lens_cache.source_map != nullptr) pc::mem_free(lens_cache.source_map);
  lens_cache = LensCache{};
  free_bulge_canvases(screen_bulge_cache);
  free_bulge_canvases(buffer_bulge_cache);
}
