// @file The run time's form stack and the objects retired while a handler runs.
#include "platform/runtime.h"

#include <utility>

namespace platform {

// --- Forms and bookkeeping -----------------------------------------------------

void Runtime::attach(Form* form) {
  if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
}

void Runtime::detach(Form* form) {
  formUnloaded(form);
  std::erase(forms_, form);
  invalidateAll();
}

void Runtime::bringToFront(Form* form) {
  std::erase(forms_, form);
  forms_.push_back(form);
  frontChanged();
  invalidateAll();
}

void Runtime::formUnloaded(Form* form) {
  if (pressed_ && &pressed_->form() == form) pressed_ = nullptr;
  presses_.forget();  // its windows go
  frontChanged();
}

void Runtime::retire(std::unique_ptr<Control> control) {
  if (dispatchDepth_ > 0) retiredControls_.push_back(std::move(control));
}

void Runtime::retire(std::unique_ptr<Timer> timer) {
  if (dispatchDepth_ > 0) retiredTimers_.push_back(std::move(timer));
}

void Runtime::freeRetired() {
  retiredControls_.clear();
  retiredTimers_.clear();
}

}  // namespace platform
