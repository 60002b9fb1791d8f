// The process's shared film strips and font faces: made once, shared by every
// editor, strips released with the last holder and faces kept for the
// library's life, strips kept for two draw scales, both made anew for bytes
// that are not compiled in, and used by editors on several threads at once.

#include "framework/graphics/SharedResources.h"
#include "framework/graphics/BitmapImage.h"
#include "framework/graphics/FontLibrary.h"
#include "framework/graphics/ResourceLibrary.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

std::span<const unsigned char> Embedded(const char* name) {
  return ResourceLibrary::Embedded().Find(name);
}

TEST(SharedResources, MadeOnceAndStripsReleasedWithTheLastHolderFacesKept) {
  ASSERT_EQ(SharedResources::Held().holders, 0) << "no plug-in or editor lives here";
  const auto knob = Embedded("KNOB_VOL@2X.PNG");
  const auto font = Embedded("VERDANA.TTF");
  std::shared_ptr<const SharedPixels> kept;
  cairo_font_face_t* face = nullptr;
  int faces = 0;
  {
    auto first = std::make_unique<SharedResources::Hold>();
    SharedResources::Hold second;
    kept = SharedResources::Strip(knob);
    ASSERT_TRUE(kept);
    EXPECT_EQ(SharedResources::Strip(knob), kept);
    const ScaledStrip scaled = SharedResources::Scaled(knob, kept, 1.0f, 31, false);
    EXPECT_EQ(scaled.frameWidth, 100);
    EXPECT_EQ(scaled.frameHeight, 100);
    EXPECT_EQ(SharedResources::Scaled(knob, kept, 1.0f, 31, false).pixels, scaled.pixels);

    face = SharedResources::FontFace(font);
    cairo_font_face_t* again = SharedResources::FontFace(font);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face, again);
    cairo_font_face_destroy(face);
    cairo_font_face_destroy(again);

    first.reset();
    const SharedResources::Counts held = SharedResources::Held();
    EXPECT_EQ(held.holders, 1);
    EXPECT_EQ(held.strips, 1);
    EXPECT_EQ(held.scaled, 1);
    faces = held.faces;
    EXPECT_GE(faces, 1);
  }
  const SharedResources::Counts none = SharedResources::Held();
  EXPECT_EQ(none.holders + none.strips + none.scaled, 0);
  EXPECT_EQ(kept->Width(), 200) << "a user keeps its strip";
  // With nobody holding them no strips are kept: each call decodes anew.
  EXPECT_NE(SharedResources::Strip(knob), SharedResources::Strip(knob));
  EXPECT_EQ(SharedResources::Held().strips, 0);
  // The face stays, so that cairo's scaled fonts of it serve the next editor.
  EXPECT_EQ(none.faces, faces);
  cairo_font_face_t* later = SharedResources::FontFace(font);
  EXPECT_EQ(later, face);
  cairo_font_face_destroy(later);
}

TEST(SharedResources, BytesThatAreNotCompiledInAreMadeForTheCallerAlone) {
  SharedResources::Hold hold;
  const int facesBefore = SharedResources::Held().faces;
  const auto png = Embedded("BYPASS@2X.PNG");
  const std::vector<unsigned char> copy(png.begin(), png.end());
  const auto a = SharedResources::Strip(copy);
  const auto b = SharedResources::Strip(copy);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_NE(SharedResources::Scaled(copy, a, 1.0f, 2, false).pixels,
            SharedResources::Scaled(copy, a, 1.0f, 2, false).pixels);
  const auto font = Embedded("VERDANA.TTF");
  const std::vector<unsigned char> fontCopy(font.begin(), font.end());
  cairo_font_face_t* face = SharedResources::FontFace(fontCopy);
  cairo_font_face_t* other = SharedResources::FontFace(fontCopy);
  EXPECT_NE(face, other);
  cairo_font_face_destroy(face);
  cairo_font_face_destroy(other);
  const SharedResources::Counts held = SharedResources::Held();
  EXPECT_EQ(held.strips + held.scaled, 0);
  EXPECT_EQ(held.faces, facesBefore);

  const std::vector<unsigned char> junk = {1, 2, 3};
  EXPECT_FALSE(SharedResources::Strip(junk));
  EXPECT_EQ(SharedResources::FontFace(junk), nullptr);
  EXPECT_FALSE(BitmapImage::FromPng(junk));
}

TEST(SharedResources, AStripKeepsTheLastTwoScalesAskedFor) {
  SharedResources::Hold hold;
  const auto png = Embedded("BYPASS@2X.PNG");
  const auto stored = SharedResources::Strip(png);
  const auto at1 = SharedResources::Scaled(png, stored, 1.0f, 2, false).pixels;
  const auto at2 = SharedResources::Scaled(png, stored, 2.0f, 2, false).pixels;
  EXPECT_EQ(SharedResources::Scaled(png, stored, 1.0f, 2, false).pixels, at1);
  SharedResources::Scaled(png, stored, 1.5f, 2, false); // 2.0 was asked for longest ago
  EXPECT_EQ(SharedResources::Held().scaled, 2);
  EXPECT_EQ(SharedResources::Scaled(png, stored, 1.0f, 2, false).pixels, at1);
  EXPECT_NE(SharedResources::Scaled(png, stored, 2.0f, 2, false).pixels, at2) << "made again";
  // Another frame layout of the same strip is another entry.
  EXPECT_NE(SharedResources::Scaled(png, stored, 1.0f, 1, false).pixels, at1);
}

// What one editor draws: a frame of each of a few strips at a scale and a
// line of text, into a picture of its own.
std::vector<unsigned char> DrawPicture(float scale) {
  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 700, 400);
  cairo_t* cr = cairo_create(picture);
  const struct {
    const char* png;
    int frames;
  } strips[] = {
      {"KNOB_VOL@2X.PNG", 31}, {"BYPASS@2X.PNG", 2}, {"CHMODE@2X.PNG", 6}, {"SLOPES@2X.PNG", 2}};
  double x = 0;
  for (const auto& s : strips) {
    std::shared_ptr<BitmapImage> image = BitmapImage::FromPng(Embedded(s.png));
    const BitmapImage::Scaled& frames = image->ScaledFrames(scale, s.frames, false);
    cairo_save(cr);
    cairo_rectangle(cr, x, 0, frames.frameWidth, frames.frameHeight);
    cairo_clip(cr);
    cairo_set_source_surface(cr, frames.surface, x, -frames.frameHeight);
    cairo_paint(cr);
    cairo_restore(cr);
    x += frames.frameWidth;
  }
  FontLibrary fonts;
  EXPECT_TRUE(fonts.Load("Bold", Embedded("VERDANAB.TTF")));
  cairo_set_font_face(cr, fonts.Find("Bold"));
  cairo_set_font_size(cr, 14.0 * scale);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_move_to(cr, 10, 380);
  cairo_show_text(cr, "XOver 2: 1234 Hz");
  cairo_destroy(cr);
  cairo_surface_flush(picture);
  const unsigned char* data = cairo_image_surface_get_data(picture);
  std::vector<unsigned char> pixels(
      data, data + static_cast<size_t>(cairo_image_surface_get_stride(picture)) * 400);
  cairo_surface_destroy(picture);
  return pixels;
}

// Editors of several instances on threads of their own, at two scales, draw
// from the same strips and faces at once and get the picture one editor gets
// alone.
TEST(SharedResources, EditorsOnSeveralThreadsDrawTheSamePictures) {
  const std::vector<unsigned char> alone1 = DrawPicture(1.0f);
  const std::vector<unsigned char> alone2 = DrawPicture(2.0f);
  auto instance = std::make_unique<SharedResources::Hold>();
  constexpr int kThreads = 4;
  std::vector<std::vector<unsigned char>> pictures(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&pictures, t] {
      SharedResources::Hold editor;
      for (int round = 0; round < 3; ++round) pictures[t] = DrawPicture(t % 2 == 0 ? 1.0f : 2.0f);
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_TRUE(pictures[t] == (t % 2 == 0 ? alone1 : alone2)) << t;
  EXPECT_GT(SharedResources::Held().strips, 0);
  instance.reset();
  EXPECT_EQ(SharedResources::Held().strips, 0);
}

} // namespace
