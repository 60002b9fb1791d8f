// The artwork generator against the editor's bitmap table: every strip with
// its resource name, frame count and frame size at twice the design
// resolution; the committed copies in resources/images equal to what the
// generator draws now; and the properties the editor relies on (lit frames
// that stand out, knobs that turn over 270 degrees, light value windows under
// the dark value texts, labels clear of the controls).

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Background.h"
#include "tools/artwork/EditorLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using artwork::Surface;

namespace {

// Frames are stacked vertically. A generated strip is 2 * width wide and 2 * height * frames tall,
// so KNOB_VOL comes out 200 by 6200.
struct TableEntry {
  const char* resource;
  int frames;
  int width; // frame size in design pixels
  int height;
};

// The editor's bitmap table.
const TableEntry kTable[] = {
    {"BACKGROUND@2X.PNG", 1, 548, 520},
    {"BUTTON_RESIZE@2X.PNG", 2, 16, 16},
    {"PLUGINMENU@2X.PNG", 2, 24, 24},
    {"ICONUPDATEAVAILABLE@2X.PNG", 2, 24, 24},
    {"BYPASS@2X.PNG", 2, 41, 66},
    {"DIM@2X.PNG", 2, 70, 62},
    {"KNOB_VOL@2X.PNG", 31, 100, 100},
    {"CHMODE@2X.PNG", 6, 106, 26},
    {"SLOPES@2X.PNG", 2, 106, 26},
    {"LFMUTE@2X.PNG", 2, 88, 88},
    {"LMFMUTE@2X.PNG", 2, 88, 88},
    {"MFMUTE@2X.PNG", 2, 88, 88},
    {"HMFMUTE@2X.PNG", 2, 88, 88},
    {"HFMUTE@2X.PNG", 2, 88, 88},
    {"LFSOLO@2X.PNG", 2, 88, 88},
    {"LMFSOLO@2X.PNG", 2, 88, 88},
    {"MFSOLO@2X.PNG", 2, 88, 88},
    {"HMFSOLO@2X.PNG", 2, 88, 88},
    {"HFSOLO@2X.PNG", 2, 88, 88},
    {"CHBUTTON@2X.PNG", 5, 52, 14},
    {"MONITORCENTER@2X.PNG", 4, 105, 18},
    {"L@2X.PNG", 2, 52, 52},
    {"R@2X.PNG", 2, 52, 52},
    {"M@2X.PNG", 2, 52, 52},
    {"S@2X.PNG", 2, 52, 52},
    {"KNOB_XOVER1@2X.PNG", 51, 60, 60},
    {"LR_SWITCH@2X.PNG", 2, 20, 32},
};

struct Pixel {
  double a, r, g, b; // 0..1, not premultiplied
};

// A loaded PNG with pixel access.
class Image {
public:
  // A PNG that fails to load still yields an object, so callers check Loaded().
  explicit Image(const fs::path& file)
      : surface(cairo_image_surface_create_from_png(file.c_str())) {}
  bool Loaded() const { return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface.get()); }
  int Height() const { return cairo_image_surface_get_height(surface.get()); }
  // Cairo stores premultiplied ARGB in 32-bit words, so each colour channel is divided by alpha.
  // Fully transparent pixels return zeros to avoid dividing by zero. The word 0x80400000 gives a
  // of about 0.502 and r of about 0.5.
  Pixel At(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(surface.get()) +
        static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface.get());
    const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
    const double a = (v >> 24) / 255.0;
    if (a == 0) return {0, 0, 0, 0};
    return {a, ((v >> 16) & 0xff) / 255.0 / a, ((v >> 8) & 0xff) / 255.0 / a,
            (v & 0xff) / 255.0 / a};
  }
  // The comparison is exact, with no tolerance, once the sizes match.
  bool SamePixels(const Image& other) const {
    if (Width() != other.Width() || Height() != other.Height()) return false;
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) {
        const Pixel p = At(x, y), q = other.At(x, y);
        if (p.a != q.a || p.r != q.r || p.g != q.g || p.b != q.b) return false;
      }
    return true;
  }

private:
  Surface surface;
};

// Uses the sRGB transfer to linear light, then the Rec. 709 weights. Pure white gives 1.0 and pure
// black gives 0.
double Luminance(const Pixel& p) {
  auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(p.r) + 0.7152 * lin(p.g) + 0.0722 * lin(p.b);
}

// Mean colourfulness (largest minus smallest channel) of the opaque pixels of a frame.
double MeanChroma(const Image& image, int frame, int frameHeight) {
  double sum = 0;
  int count = 0;
  for (int y = frame * frameHeight; y < (frame + 1) * frameHeight; ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const Pixel p = image.At(x, y);
      if (p.a < 0.5) continue;
      sum += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
      ++count;
    }
  return count > 0 ? sum / count : 0;
}

// One pixel is enough: frames differ if the summed absolute difference of its four channels
// exceeds 0.1 anywhere.
bool FramesDiffer(const Image& image, int a, int b, int frameHeight) {
  for (int y = 0; y < frameHeight; ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const Pixel p = image.At(x, a * frameHeight + y), q = image.At(x, b * frameHeight + y);
      if (std::abs(p.a - q.a) + std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) >
          0.1)
        return true;
    }
  return false;
}

class ArtworkTest : public ::testing::Test {
protected:
  // The strips are generated once for the whole suite. mkdtemp rewrites the X's in place, so it
  // needs the string's writable buffer.
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "vanto-artwork-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = new fs::path(pattern);
    artwork::WriteStrips(*folder);
  }
  static void TearDownTestSuite() {
    fs::remove_all(*folder);
    delete folder;
    folder = nullptr;
  }
  static Image Generated(const char* resource) { return Image(*folder / resource); }

  static fs::path* folder;
};
fs::path* ArtworkTest::folder = nullptr;

// Every entry counts, whatever its extension, so any stray file makes the set comparison fail.
std::set<std::string> PngFilesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename());
  return names;
}

TEST_F(ArtworkTest, WritesExactlyTheTableWithItsFrameCountsAndSizes) {
  std::set<std::string> expected;
  for (const TableEntry& e : kTable) expected.insert(e.resource);
  // 27 distinct names equal the table's 27 rows, which rules out duplicate rows.
  ASSERT_EQ(expected.size(), 27u);
  EXPECT_EQ(PngFilesIn(*folder), expected);
  for (const TableEntry& e : kTable) {
    SCOPED_TRACE(e.resource);
    const Image image = Generated(e.resource);
    ASSERT_TRUE(image.Loaded());
    EXPECT_EQ(image.Width(), 2 * e.width);
    EXPECT_EQ(image.Height(), 2 * e.height * e.frames);
  }
}

TEST_F(ArtworkTest, CommittedArtworkIsWhatTheGeneratorDrawsNow) {
  const fs::path committed = VANTO_IMAGES_DIR;
  std::set<std::string> expected;
  for (const TableEntry& e : kTable) expected.insert(e.resource);
  // The committed folder must hold exactly the table's files, no more and no fewer.
  EXPECT_EQ(PngFilesIn(committed), expected) << "resources/images holds other files";
  for (const TableEntry& e : kTable) {
    SCOPED_TRACE(e.resource);
    const Image stored(committed / e.resource);
    ASSERT_TRUE(stored.Loaded());
    EXPECT_TRUE(stored.SamePixels(Generated(e.resource)))
        << "regenerate with: vanto-artwork resources/images";
  }
}

TEST_F(ArtworkTest, ResourceNamesFollowTheFileNames) {
  EXPECT_EQ(artwork::ResourceName("bypass.png"), "BYPASS@2X.PNG");
  EXPECT_EQ(artwork::ResourceName("L.png"), "L@2X.PNG");
  EXPECT_EQ(artwork::ResourceName("knob_xover1.png"), "KNOB_XOVER1@2X.PNG");
}

// Two-frame keys and switches: frame 1 dark, frame 2 lit in a lamp colour.
TEST_F(ArtworkTest, LitFramesStandOutFromDarkOnes) {
  for (const char* resource :
       {"LFMUTE@2X.PNG", "LMFMUTE@2X.PNG", "MFMUTE@2X.PNG", "HMFMUTE@2X.PNG", "HFMUTE@2X.PNG",
        "LFSOLO@2X.PNG", "LMFSOLO@2X.PNG", "MFSOLO@2X.PNG", "HMFSOLO@2X.PNG", "HFSOLO@2X.PNG",
        "L@2X.PNG", "R@2X.PNG", "M@2X.PNG", "S@2X.PNG", "BYPASS@2X.PNG", "DIM@2X.PNG",
        "LR_SWITCH@2X.PNG"}) {
    SCOPED_TRACE(resource);
    const Image image = Generated(resource);
    ASSERT_TRUE(image.Loaded());
    // Both strips in this list have two frames, so each frame is half the image height.
    const int frameHeight = image.Height() / 2;
    const double dark = MeanChroma(image, 0, frameHeight);
    const double lit = MeanChroma(image, 1, frameHeight);
    // The dark frame must be nearly grey, and the lit frame must exceed it by a clear margin in
    // chroma.
    EXPECT_LT(dark, 0.08);
    EXPECT_GT(lit, dark + 0.12);
  }
}

// Every frame of a multi-state strip shows something of its own.
TEST_F(ArtworkTest, EveryFrameOfAStripDiffersFromTheOthers) {
  for (const TableEntry& e : kTable) {
    if (e.frames < 2) continue;
    SCOPED_TRACE(e.resource);
    const Image image = Generated(e.resource);
    ASSERT_TRUE(image.Loaded());
    // Heights here are in generated pixels, twice the design height. Every pair is checked once: 6
    // frames make 15 pairs.
    const int frameHeight = 2 * e.height;
    for (int a = 0; a < e.frames; ++a)
      for (int b = a + 1; b < e.frames; ++b)
        EXPECT_TRUE(FramesDiffer(image, a, b, frameHeight)) << "frames " << a + 1 << ", " << b + 1;
  }
}

// The pointer of frame k sits at -135 + 270 (k - 1) / (N - 1) degrees from
// 12 o'clock, clockwise. It is the only near-white mark on the knob face.
TEST_F(ArtworkTest, KnobPointersTurnOver270Degrees) {
  constexpr double kPi = 3.14159265358979323846;
  for (const TableEntry& e : kTable) {
    // Only strips with at least 31 frames are knobs; the table has two, with 31 and 51 frames.
    if (e.frames < 31) continue;
    SCOPED_TRACE(e.resource);
    const Image image = Generated(e.resource);
    ASSERT_TRUE(image.Loaded());
    const int size = 2 * e.width;
    const double c = size / 2.0;
    for (int frame = 0; frame < e.frames; ++frame) {
      double sx = 0, sy = 0;
      int count = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
          // Only the face within 0.27 of the frame size from the centre is searched. The centroid
          // of its near-white, nearly opaque pixels gives the pointer's direction.
          if (std::hypot(x + 0.5 - c, y + 0.5 - c) > size * 0.27) continue;
          const Pixel p = image.At(x, frame * size + y);
          if (p.a > 0.9 && std::min({p.r, p.g, p.b}) > 0.85) {
            sx += x + 0.5 - c;
            sy += y + 0.5 - c;
            ++count;
          }
        }
      ASSERT_GT(count, 0) << "no pointer in frame " << frame + 1;
      // Image y grows downward, so -sy points up. The angle is 0 at 12 o'clock and grows
      // clockwise: a centroid right of centre gives 90.
      const double angle = std::atan2(sx, -sy) * 180 / kPi;
      // With 31 frames, frame 0 expects -135, frame 15 expects 0 and frame 30 expects 135. Each
      // must lie within 2 degrees.
      const double expected = -135.0 + 270.0 * frame / (e.frames - 1);
      EXPECT_NEAR(angle, expected, 2.0) << "frame " << frame + 1;
    }
  }
}

// The editor writes the crossover and dim values in dark grey (64, 63, 65)
// straight on the background: the windows there must be light enough.
TEST_F(ArtworkTest, ValueWindowsUnderDarkTextAreLight) {
  const Image background = Generated("BACKGROUND@2X.PNG");
  ASSERT_TRUE(background.Loaded());
  // The text luminance feeds the contrast ratio (L1 + 0.05) / (L2 + 0.05), which must exceed 4.5
  // at every pixel checked.
  const double text = Luminance({1, 64 / 255.0, 63 / 255.0, 65 / 255.0});
  std::vector<artwork::layout::Rect> fields(std::begin(artwork::layout::kCrossoverValue),
                                            std::end(artwork::layout::kCrossoverValue));
  fields.push_back(artwork::layout::kDimValue);
  for (const auto& r : fields) {
    SCOPED_TRACE(testing::Message() << "field at " << r.left << ", " << r.top);
    // Inside the field, away from its bevel.
    for (int y = static_cast<int>(2 * r.top) + 6; y < static_cast<int>(2 * r.bottom) - 4; ++y)
      for (int x = static_cast<int>(2 * r.left) + 4; x < static_cast<int>(2 * r.right) - 4; ++x) {
        // Layout rectangles are in design units, so they are doubled for the 2x background. The
        // scan is inset by 6 pixels at the top and 4 on the other sides.
        const double contrast = (Luminance(background.At(x, y)) + 0.05) / (text + 0.05);
        ASSERT_GT(contrast, 4.5) << "at pixel " << x << ", " << y;
      }
  }
}

TEST(ArtworkLabels, LabelsStayInsideTheEditorClearOfEveryControlAndOffThePlatesEdge) {
  // A 1 by 1 surface is enough, because the context is only used to measure label text.
  Surface surface = artwork::MakeImage(1, 1);
  artwork::Context cr = artwork::MakeContext(surface.get());
  const auto controls = artwork::layout::ControlRects();
  ASSERT_FALSE(artwork::PanelLabels().empty());
  for (const artwork::PanelLabel& label : artwork::PanelLabels()) {
    SCOPED_TRACE(label.text);
    const artwork::layout::Rect box = artwork::LabelBox(cr.get(), label);
    EXPECT_GE(box.left, 0);
    EXPECT_GE(box.top, 0);
    EXPECT_LE(box.right, artwork::layout::kWidth);
    EXPECT_LE(box.bottom, artwork::layout::kHeight);
    for (const auto& c : controls) {
      // The inequalities are strict, so a label that only touches a control's edge does not
      // overlap it. A box ending at 100 beside a control starting at 100 passes.
      const bool overlaps =
          box.left < c.right && c.left < box.right && box.top < c.bottom && c.top < box.bottom;
      EXPECT_FALSE(overlaps) << "overlaps the control at " << c.left << ", " << c.top << ", "
                             << c.right << ", " << c.bottom;
    }
    // A label lies wholly on the band plate or wholly beside it.
    const artwork::layout::Rect& p = artwork::layout::kBandPlate;
    // A label inside the plate must keep 2 units from every edge, while a label outside may touch
    // the plate.
    const bool inside = box.left >= p.left + 2 && box.right <= p.right - 2 &&
                        box.top >= p.top + 2 && box.bottom <= p.bottom - 2;
    const bool outside =
        box.right <= p.left || box.left >= p.right || box.bottom <= p.top || box.top >= p.bottom;
    EXPECT_TRUE(inside || outside) << "crosses the plate's edge: " << box.left << ", " << box.top
                                   << ", " << box.right << ", " << box.bottom;
  }
}

} // namespace
