// @file The input box's dialog: a prompt with a one-line text field and two buttons, laid out
// centred on the screen and painted in the look the program handed in.
#include "platform/inputbox.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace platform {

namespace {

constexpr int kPanelWidth = 440;
constexpr int kScreenMargin = 8;
constexpr int kBorder = 2;
constexpr int kPadding = 14;
constexpr int kTitleHeight = 26;
constexpr int kFieldHeight = 28;
constexpr int kFieldInset = 6;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 10;
constexpr std::size_t kMaxPromptLines = 10;

bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Length of the UTF-8 character that starts with c (1 for stray bytes).
std::size_t sequenceLength(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (u >= 0xF0) return 4;
  if (u >= 0xE0) return 3;
  if (u >= 0xC0) return 2;
  return 1;
}

}  // namespace

InputDialog::InputDialog(std::string prompt, std::string title, int screenWidth, int screenHeight,
                         DialogLook look)
    : look_(std::move(look)), title_(std::move(title)) {
  const int width = std::max(200, std::min(kPanelWidth, screenWidth - 2 * kScreenMargin));
  const int inner = width - 2 * kPadding;
  promptLines_ = wrapText(look_.promptFont, prompt, inner);
  if (promptLines_.size() > kMaxPromptLines) promptLines_.resize(kMaxPromptLines);
  const int promptHeight = static_cast<int>(promptLines_.size()) * lineHeight(look_.promptFont);
  const int height = kTitleHeight + kPadding + promptHeight + kPadding + kFieldHeight + kPadding +
                     kButtonHeight + kPadding;
  panel_ = {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
  titleBar_ = {panel_.x, panel_.y, width, kTitleHeight};
  promptArea_ = {panel_.x + kPadding, titleBar_.y + kTitleHeight + kPadding, inner, promptHeight};
  field_ = {promptArea_.x, promptArea_.y + promptHeight + kPadding, inner, kFieldHeight};
  const int buttonsY = field_.y + kFieldHeight + kPadding;
  cancel_ = {panel_.x + width - kPadding - kButtonWidth, buttonsY, kButtonWidth, kButtonHeight};
  ok_ = {cancel_.x - kButtonGap - kButtonWidth, buttonsY, kButtonWidth, kButtonHeight};
}

// A pad has no letters: its up and down step the whole number in the field. Answers count from
// 1, so that is where an empty field, one that holds no whole number, or a step below 1 lands.
bool InputDialog::step(int by) {
  constexpr long long kLargest = 999'999'999;  // an answer no prompt asks for, far from overflow
  const bool number = !text_.empty() && std::all_of(text_.begin(), text_.end(),
                                                    [](char c) { return c >= '0' && c <= '9'; });
  const long long n = !number ? 0 : text_.size() > 9 ? kLargest : std::stoll(text_);
  const long long next = number ? std::clamp(n + by, 1LL, kLargest) : 1;
  const std::string before = std::exchange(text_, std::to_string(next));
  return text_ != before;
}

InputDialog::Button InputDialog::buttonAt(int x, int y) const {
  if (ok_.contains(x, y)) return Button::Ok;
  if (cancel_.contains(x, y)) return Button::Cancel;
  return Button::None;
}

bool InputDialog::handle(const Event& e) {
  switch (e.type) {
    case Event::Type::Text: {
      const std::size_t before = text_.size();
      for (std::size_t i = 0; i < e.text.size();) {
        const std::size_t n = std::min(sequenceLength(e.text[i]), e.text.size() - i);
        const auto lead = static_cast<unsigned char>(e.text[i]);
        if (n == 1 && (lead < 0x20 || lead == 0x7F || isContinuation(e.text[i]))) {
          ++i;  // control characters and stray bytes have no place in a one-line answer
          continue;
        }
        if (text_.size() + n > kMaxBytes) break;
        text_.append(e.text, i, n);
        i += n;
      }
      return text_.size() != before;
    }
    case Event::Type::KeyDown:
      if (e.key == key::Backspace) {
        if (text_.empty()) return false;
        while (!text_.empty() && isContinuation(text_.back())) text_.pop_back();
        if (!text_.empty()) text_.pop_back();
        return true;
      }
      if (e.fromPad && (e.key == key::Up || e.key == key::Down)) {
        return step(e.key == key::Up ? 1 : -1);
      }
      if (e.key == key::Enter) outcome_ = Outcome::Ok;
      if (e.key == key::Escape) outcome_ = Outcome::Cancel;
      return false;
    case Event::Type::MouseMove: {
      const Button b = buttonAt(e.x, e.y);
      if (b == hover_) return false;
      hover_ = b;
      return true;
    }
    case Event::Type::MouseDown:
      if (e.button != button::Left) return false;
      pressed_ = buttonAt(e.x, e.y);
      hover_ = pressed_;
      return pressed_ != Button::None;
    case Event::Type::MouseUp: {
      if (e.button != button::Left) return false;
      const Button was = std::exchange(pressed_, Button::None);
      if (was != Button::None && was == buttonAt(e.x, e.y)) {
        outcome_ = was == Button::Ok ? Outcome::Ok : Outcome::Cancel;
      }
      return was != Button::None;
    }
    default:  // the run time itself answers Quit and Expose
      return false;
  }
}

// Draws in the dialog's logical pixels on a canvas at scale: fills and lines cover the device
// pixels of their logical ones, texts are drawn by the font at scale.
class InputDialog::Painter {
 public:
  Painter(Canvas& canvas, const PixelScale& scale) : canvas_(canvas), scale_(scale) {}
  void fill(Rect r, Pixel p) const { canvas_.fillRect(scale_.toDevice(r), p); }
  void frame(Rect r, int line, Pixel p, Rect clip) const {
    canvas_.frame(r, line, p, scale_.toDevice(clip), scale_);
  }
  void text(const FontSpec& font, const std::string& s, int x, int y, Pixel p, Rect clip) const {
    drawText(canvas_, font, s, scale_.edge(x), scale_.edge(y), p, scale_.toDevice(clip),
             scale_.factor());
  }

 private:
  Canvas& canvas_;
  const PixelScale& scale_;
};

void InputDialog::paintButton(const Painter& painter, Rect r, const std::string& label,
                              Button which) const {
  const Pixel back = pressed_ == which ? look_.buttonPressed
                     : hover_ == which ? look_.buttonHover
                                       : look_.button;
  painter.fill(r, back);
  // OK is the default (Enter), so it gets the heavier outline.
  const int line = which == Button::Ok ? 2 : 1;
  painter.frame({r.x + line / 2, r.y + line / 2, r.w - line + 1, r.h - line + 1}, line,
                look_.lines, r);
  const int tx = r.x + (r.w - textWidth(look_.promptFont, label)) / 2;
  const int ty = r.y + (r.h - lineHeight(look_.promptFont)) / 2;
  painter.text(look_.promptFont, label, tx, ty, look_.promptText, r);
}

void InputDialog::paint(Canvas& canvas, const PixelScale& scale) const {
  const Painter painter(canvas, scale);
  painter.fill(panel_, look_.panel);
  painter.fill(titleBar_, look_.titleBar);
  painter.frame({panel_.x + kBorder / 2, panel_.y + kBorder / 2, panel_.w - kBorder + 1,
                 panel_.h - kBorder + 1},
                kBorder, look_.lines, panel_);
  painter.fill({panel_.x, titleBar_.y + kTitleHeight - 1, panel_.w, 1}, look_.lines);

  const Rect titleText{titleBar_.x + kPadding, titleBar_.y, titleBar_.w - 2 * kPadding,
                       kTitleHeight};
  painter.text(look_.titleFont, title_, titleText.x,
               titleText.y + (kTitleHeight - lineHeight(look_.titleFont)) / 2, look_.titleText,
               titleText);

  const int lh = lineHeight(look_.promptFont);
  int lineY = promptArea_.y;
  for (const std::string& line : promptLines_) {
    painter.text(look_.promptFont, line, promptArea_.x, lineY, look_.promptText, promptArea_);
    lineY += lh;
  }

  painter.fill(field_, look_.fieldBack);
  painter.frame(field_, 1, look_.lines, field_);
  const Rect inside{field_.x + kFieldInset, field_.y + 2, field_.w - 2 * kFieldInset, field_.h - 4};
  // A long answer scrolls so that its end and the caret stay in view.
  const int textW = textWidth(look_.fieldFont, text_);
  const int textX = inside.x + std::min(0, inside.w - 2 - textW);
  const int textY = field_.y + (field_.h - lineHeight(look_.fieldFont)) / 2;
  painter.text(look_.fieldFont, text_, textX, textY, look_.fieldText, inside);
  const int caretX = std::min(textX + textW + 1, inside.x + inside.w - 1);
  painter.fill({caretX, field_.y + 5, 1, field_.h - 10}, look_.lines);

  paintButton(painter, ok_, look_.okLabel, Button::Ok);
  paintButton(painter, cancel_, look_.cancelLabel, Button::Cancel);
}

}  // namespace platform
