#!/usr/bin/env bash
# Proves the Windows library prefix of scripts/build-win-deps.sh works: links a small
# program statically against cairo (FreeType fonts, PNG), TinyXML and libsndfile, checks
# that it imports only system DLLs, runs it under Wine in a throw-away prefix and checks
# the PNG it wrote against the same program's rendering with the Linux libraries.
#   scripts/check-win-deps.sh
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
prefix="${VANTO_WIN_DEPS:-$HOME/.cache/vantonogpu/win-deps}/prefix"
[ -f "$prefix/win-deps.stamp" ] || {
  echo "check-win-deps: no built prefix at $prefix: run scripts/build-win-deps.sh" >&2
  exit 1
}
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH=""

tmp="$(mktemp -d)"
export WINEPREFIX="$tmp/wine" WINEDEBUG=-all
cleanup() {
  [ ! -d "$WINEPREFIX" ] || wineserver -k 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "check-win-deps: FAILED: $*" >&2
  exit 1
}

cat >"$tmp/check.cpp" <<'EOF'
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <sndfile.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <vector>

#ifndef TIXML_USE_STL
#error "tinyxml.h must select its STL interface, as on Linux"
#endif

static int failures = 0;
static void expect(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  if (!ok) ++failures;
}

// Dark pixels in an ARGB32 surface painted white with black text.
static int inkedPixels(cairo_surface_t* s) {
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  int inked = 0;
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(s); ++x)
      if (data[y * stride + x * 4 + 1] < 128) ++inked;
  return inked;
}

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  // The FreeType face comes first, before any other cairo call: the static cairo's locks
  // must already be set up when its font backend takes them.
  FT_Library ft = nullptr;
  FT_Face face = nullptr;
  expect(FT_Init_FreeType(&ft) == 0 && FT_New_Face(ft, argv[1], 0, &face) == 0, "FreeType opens the font");
  if (!face) return 1;
  cairo_font_face_t* cface = cairo_ft_font_face_create_for_ft_face(face, 0);
  expect(cairo_font_face_status(cface) == CAIRO_STATUS_SUCCESS, "cairo takes the FreeType face");

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 60);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_font_face(cr, cface);
  cairo_set_font_size(cr, 36);
  cairo_move_to(cr, 10, 45);
  cairo_show_text(cr, "VANTO");
  cairo_text_extents_t ext;
  cairo_text_extents(cr, "VANTO", &ext);
  expect(cairo_status(cr) == CAIRO_STATUS_SUCCESS, "text drawn without error");
  expect(ext.width > 80 && ext.width < 190, "text extents come from the font");
  const int inked = inkedPixels(surface);
  expect(inked > 500 && inked < 6000, "the text put ink on the surface");
  expect(cairo_surface_write_to_png(surface, argv[2]) == CAIRO_STATUS_SUCCESS, "PNG written");
  cairo_surface_t* back = cairo_image_surface_create_from_png(argv[2]);
  expect(cairo_surface_status(back) == CAIRO_STATUS_SUCCESS && inkedPixels(back) == inked,
         "PNG reads back with the same ink");
  cairo_surface_destroy(back);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  cairo_font_face_destroy(cface);

  TiXmlDocument doc;
  doc.Parse("<preset name=\"Wide &amp; low\"><band index=\"3\">0.25</band></preset>");
  const TiXmlElement* band = doc.RootElement() ? doc.RootElement()->FirstChildElement("band") : nullptr;
  int index = 0;
  expect(!doc.Error() && band && *doc.RootElement()->Attribute(std::string("name")) == "Wide & low" &&
             band->QueryIntAttribute("index", &index) == TIXML_SUCCESS && index == 3 &&
             std::string(band->GetText()) == "0.25",
         "TinyXML parses with its STL interface");

  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  std::vector<float> out(256), in(256);
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(i) / 256.0f - 0.5f;
  SNDFILE* w = sf_open(argv[3], SFM_WRITE, &info);
  expect(w && sf_writef_float(w, out.data(), 128) == 128 && sf_close(w) == 0, "WAV written");
  SF_INFO rinfo{};
  SNDFILE* r = sf_open(argv[3], SFM_READ, &rinfo);
  expect(r && rinfo.frames == 128 && rinfo.channels == 2 && rinfo.samplerate == 48000 &&
             sf_readf_float(r, in.data(), 128) == 128 && in == out,
         "WAV reads back the same samples");
  if (r) sf_close(r);

  FT_Done_Face(face);
  FT_Done_FreeType(ft);
  return failures == 0 ? 0 : 1;
}
EOF

libs=(cairo-ft cairo-png freetype2 tinyxml sndfile)
# shellcheck disable=SC2046 # pkg-config gives separate flags
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -o "$tmp/check.exe" "$tmp/check.cpp" \
  $(pkg-config --cflags "${libs[@]}") -static -static-libgcc -static-libstdc++ $(pkg-config --static --libs "${libs[@]}") ||
  fail "the program does not link against $prefix"

imports="$(x86_64-w64-mingw32-objdump -p "$tmp/check.exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)"
echo "imports: ${imports//$'\n'/ }"
for dll in $imports; do
  case "$dll" in
    kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll | msimg32.dll | advapi32.dll) ;;
    *) fail "check.exe imports $dll, which is not a system DLL" ;;
  esac
done

# A new Wine prefix takes a while to set up; the program itself gets a minute (a static
# cairo whose locks were never set up hangs on the first font face).
wineboot --init >"$tmp/wineboot.log" 2>&1 || fail "Wine cannot set up $WINEPREFIX: $(tail -n 5 "$tmp/wineboot.log")"
status=0
timeout 60 wine "$tmp/check.exe" "$(winepath -w "$root/resources/fonts/DejaVuSans.ttf")" \
  "$(winepath -w "$tmp/text.png")" "$(winepath -w "$tmp/sound.wav")" || status=$?
[ $status != 124 ] || fail "check.exe hung under Wine"
[ $status = 0 ] || fail "check.exe failed under Wine (exit status $status)"

# The PNG is checked once more on this side, by a reader that is not the one that wrote it,
# against the same program built with the Linux libraries: the same pixels are expected.
[ "$(identify -format '%m %w %h' "$tmp/text.png")" = "PNG 200 60" ] || fail "text.png is not a 200 x 60 PNG"
dark="$(convert "$tmp/text.png" -colorspace Gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:)"
[ "$dark" -gt 500 ] || fail "text.png holds no text ($dark dark pixels)"
# shellcheck disable=SC2046 # pkg-config gives separate flags
g++ -std=c++20 -O2 -o "$tmp/check-linux" "$tmp/check.cpp" \
  $(env -u PKG_CONFIG_LIBDIR pkg-config --cflags --libs "${libs[@]}") || fail "the Linux build of the program failed"
"$tmp/check-linux" "$root/resources/fonts/DejaVuSans.ttf" "$tmp/text-linux.png" "$tmp/sound-linux.wav" >/dev/null ||
  fail "the Linux build of the program failed its checks"
differing="$(compare -metric AE "$tmp/text.png" "$tmp/text-linux.png" null: 2>&1 || true)"
[ "$differing" = 0 ] || fail "text.png differs from the Linux rendering in $differing pixels"
[ "$(file -b "$tmp/sound.wav" | cut -d, -f1)" = "RIFF (little-endian) data" ] || fail "sound.wav is not a WAV file"
echo "check-win-deps: the Windows libraries in $prefix work"
