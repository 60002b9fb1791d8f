#pragma once

// Names of the cairo types that the editor's headers mention, so that they do
// not pull in cairo itself: only framework sources call cairo.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_font_face cairo_font_face_t;
