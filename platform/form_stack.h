// @file The form stack: the forms back to front, the prompt in front of them all, the focus, and
// the objects a handler retires (freed when the outermost handler returns).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/form_host.h"

namespace platform {

class InputDialog;
class PictureBox;

class FormStack final : public FormStacking {
 public:
  FormStack();
  ~FormStack();
  FormStack(const FormStack&) = delete;
  FormStack& operator=(const FormStack&) = delete;

  // Counts handlers on the stack; objects retired inside them are freed when the outermost ends.
  class DispatchScope {
   public:
    explicit DispatchScope(FormStack& stack) : stack_(stack) { ++stack_.dispatchDepth_; }
    ~DispatchScope() {
      if (--stack_.dispatchDepth_ == 0) stack_.freeRetired();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    FormStack& stack_;
  };
  bool inHandler() const { return dispatchDepth_ > 0; }

  // Back to front.
  const std::vector<Form*>& forms() const { return forms_; }
  // The front-most visible loaded form, and its focused picture box; nullptr when none.
  Form* frontForm() const;
  PictureBox* focusedBox() const;

  // The input box's prompt, in front of every form while it is open (nullptr when none).
  InputDialog* prompt() const { return prompt_.get(); }
  void openPrompt(std::unique_ptr<InputDialog> prompt);
  void closePrompt();

  // Counts what changed the screen in front: a form shown, hidden or unloaded, a prompt opened
  // or answered.
  std::uint64_t frontChanges() const { return frontChanges_; }
  // Counts forms unloaded: their windows are gone.
  std::uint64_t unloads() const { return unloads_; }
  // The control the last mouse press went to, for the click at its release; forgotten when its
  // form unloads.
  Control* pressed() const { return pressed_; }
  void setPressed(Control* control) { pressed_ = control; }

  // FormStacking.
  void attach(Form* form) override;
  void detach(Form* form) override;
  void bringToFront(Form* form) override;
  void frontChanged() override { ++frontChanges_; }
  void formUnloaded(Form* form) override;
  void retire(std::unique_ptr<Control> control) override;
  void retire(std::unique_ptr<Timer> timer) override;

 private:
  void freeRetired();

  std::vector<Form*> forms_;  // back to front
  std::unique_ptr<InputDialog> prompt_;
  int dispatchDepth_ = 0;
  std::uint64_t frontChanges_ = 0;
  std::uint64_t unloads_ = 0;
  Control* pressed_ = nullptr;
  std::vector<std::unique_ptr<Control>> retiredControls_;
  std::vector<std::unique_ptr<Timer>> retiredTimers_;
};

}  // namespace platform
