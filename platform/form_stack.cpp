// @file The form stack: order, front form and focus, the prompt, and the objects retired while a
// handler runs.
#include "platform/form_stack.h"

#include <algorithm>
#include <utility>

#include "platform/form.h"
#include "platform/inputbox.h"

namespace platform {

FormStack::FormStack() = default;

FormStack::~FormStack() { freeRetired(); }

Form* FormStack::frontForm() const {
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
    if ((*it)->visible() && (*it)->loaded()) return *it;
  }
  return nullptr;
}

PictureBox* FormStack::focusedBox() const {
  Form* f = frontForm();
  return f ? f->focus() : nullptr;
}

void FormStack::openPrompt(std::unique_ptr<InputDialog> prompt) {
  prompt_ = std::move(prompt);
  pressed_ = nullptr;  // a press made before the prompt is no click after it
  frontChanged();
}

void FormStack::closePrompt() { prompt_.reset(); }

void FormStack::attach(Form* form) {
  if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
}

void FormStack::detach(Form* form) {
  formUnloaded(form);
  std::erase(forms_, form);
}

void FormStack::bringToFront(Form* form) {
  std::erase(forms_, form);
  forms_.push_back(form);
  frontChanged();
}

void FormStack::formUnloaded(Form* form) {
  if (pressed_ && &pressed_->form() == form) pressed_ = nullptr;
  ++unloads_;
  frontChanged();
}

void FormStack::retire(std::unique_ptr<Control> control) {
  if (dispatchDepth_ > 0) retiredControls_.push_back(std::move(control));
}

void FormStack::retire(std::unique_ptr<Timer> timer) {
  if (dispatchDepth_ > 0) retiredTimers_.push_back(std::move(timer));
}

void FormStack::freeRetired() {
  retiredControls_.clear();
  retiredTimers_.clear();
}

}  // namespace platform
