/*
 * Shows a message in a window of fixed size and waits in a poll loop until it is dismissed.
 * WrappedLines measures the text with the same font settings Draw uses, ShowMessageWindow sizes
 * the window and places the button from the line count, and each Expose that ends a series
 * repaints the whole window through a cairo surface on the window's own connection. The callbacks
 * only set flags, which the loop reads after ProcessEvents.
 */
#include "framework/x11/X11MessageWindow.h"

#include <cairo-xcb.h>
#include <cairo.h>
#include <poll.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kWidth = 460;
constexpr int kMargin = 24;
constexpr double kFontSize = 14.0;
constexpr int kLineHeight = 20;
constexpr int kButtonWidth = 84, kButtonHeight = 30;

xcb_visualtype_t* VisualOf(const xcb_screen_t* screen) {
  for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem;
       xcb_depth_next(&d))
    for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem;
         xcb_visualtype_next(&v))
      if (v.data->visual_id == screen->root_visual) return v.data;
  return nullptr;
}

void SetFont(cairo_t* cr) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kFontSize);
}

// The message broken into lines no wider than the text column; its own line
// breaks stay.
std::vector<std::string> WrappedLines(const std::string& message) {
  // A 1×1 image is enough: this context only measures text and never draws.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  SetFont(cr);
  const auto fits = [&](const std::string& text) {
    cairo_text_extents_t extents{};
    cairo_text_extents(cr, text.c_str(), &extents);
    // The column is 460 - 2 × 24 = 412 pixels wide.
    return extents.x_advance <= kWidth - 2 * kMargin;
  };
  std::vector<std::string> lines;
  std::istringstream paragraphs(message);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph)) {
    std::istringstream words(paragraph);
    std::string word;
    std::string line;
    while (words >> word) {
      const std::string longer = line.empty() ? word : line + " " + word;
      // A word starts a new line only when the line already holds one, so a single word wider than
      // the column stays whole on a line of its own.
      if (!line.empty() && !fits(longer)) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
    }
    // Pushed even when empty, so a blank line in the message stays a blank line.
    lines.push_back(line);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  return lines;
}

struct Button {
  int left, top;
  bool Contains(int x, int y) const {
    return x >= left && x < left + kButtonWidth && y >= top && y < top + kButtonHeight;
  }
};

void Draw(cairo_surface_t* surface, const std::vector<std::string>& lines, const Button& button,
          int height) {
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0.165, 0.180, 0.200);
  cairo_rectangle(cr, 0, 0, kWidth, height);
  cairo_fill(cr);
  SetFont(cr);
  cairo_font_extents_t font{};
  cairo_font_extents(cr, &font);
  cairo_set_source_rgb(cr, 0.90, 0.91, 0.92);
  for (size_t i = 0; i < lines.size(); ++i) {
    cairo_move_to(cr, kMargin, kMargin + static_cast<double>(i) * kLineHeight + font.ascent);
    cairo_show_text(cr, lines[i].c_str());
  }
  // The half-pixel offset puts the one-pixel outline on pixel centres, so it stays sharp.
  cairo_rectangle(cr, button.left + 0.5, button.top + 0.5, kButtonWidth - 1, kButtonHeight - 1);
  cairo_set_source_rgb(cr, 0.235, 0.259, 0.286);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.353, 0.388, 0.439);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  cairo_text_extents_t ok{};
  cairo_text_extents(cr, "OK", &ok);
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_move_to(cr, button.left + (kButtonWidth - ok.x_advance) / 2,
                button.top + (kButtonHeight - font.height) / 2 + font.ascent);
  cairo_show_text(cr, "OK");
  cairo_destroy(cr);
  cairo_surface_flush(surface);
}

} // namespace

bool ShowMessageWindow(const std::string& title, const std::string& message,
                       const WindowIdentity& identity) {
  const std::vector<std::string> lines = WrappedLines(message);
  const int textHeight = static_cast<int>(lines.size()) * kLineHeight;
  // Margin, text, margin, button and half a margin: three lines give 24 + 60 + 24 + 30 + 12 = 150
  // pixels.
  const int height = kMargin + textHeight + kMargin + kButtonHeight + kMargin / 2;
  // The button sits half a margin from the right and bottom edges; in a 150-pixel window its top
  // left corner is at 364, 108.
  const Button button{kWidth - kMargin / 2 - kButtonWidth, height - kMargin / 2 - kButtonHeight};

  std::unique_ptr<X11TopLevelWindow> window;
  try {
    window = std::make_unique<X11TopLevelWindow>(title, kWidth, height);
  } catch (const std::runtime_error&) {
    return false;
  }
  window->SetIdentity(identity);
  xcb_visualtype_t* visual = VisualOf(window->Screen());
  if (visual == nullptr) return false;
  cairo_surface_t* surface =
      cairo_xcb_surface_create(window->Connection(), window->WindowId(), visual, kWidth, height);

  bool done = false;
  bool exposed = false;
  window->SetExposedCallback([&] { exposed = true; });
  window->SetClickCallback([&](int x, int y) { done = done || button.Contains(x, y); });
  window->SetKeyCallback([&](const HostKeyEvent& key) {
    if (key.down && (key.name == "Return" || key.name == "Escape" || key.name == "space"))
      done = true;
  });
  while (!done && !window->CloseRequested()) {
    pollfd fd{window->FileDescriptor(), POLLIN, 0};
    ::poll(&fd, 1, 200);
    window->ProcessEvents();
    if (exposed) {
      exposed = false;
      Draw(surface, lines, button, height);
      xcb_flush(window->Connection());
    }
  }
  // cairo keeps a device per connection; it lets go before the connection closes.
  cairo_device_t* device = cairo_device_reference(cairo_surface_get_device(surface));
  cairo_surface_destroy(surface);
  cairo_device_finish(device);
  cairo_device_destroy(device);
  return true;
}
