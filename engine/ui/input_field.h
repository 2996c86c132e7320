#pragma once
// A one-line text entry. A click selects it for typing; it takes typed text
// from the event system (the window's text input) or, without one, from the
// letter, digit and space keys; Backspace deletes, Return ends the edit.
#include <string>

#include "engine/ui/selectable.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name };

  AuthoredEvent<const std::string&> onValueChanged;
  AuthoredEvent<const std::string&> onEndEdit;
  int characterLimit = 0;  // code points; 0: none
  ContentType contentType = ContentType::Standard;
  bool readOnly = false;

  // The text shown (kept in step with `text()`), and the one shown while empty.
  Text* textComponent() const { return text_component_.get(); }
  void SetTextComponent(Text* t) {
    text_component_ = t;
    Show();
  }
  Text* placeholder() const { return placeholder_.get(); }
  void SetPlaceholder(Graphic* g) {
    placeholder_ = dynamic_cast<Text*>(g);
    placeholder_graphic_ = g;
    Show();
  }

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);
  void SetTextWithoutNotify(const std::string& t);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // Types text as if entered (filtered by content type and limit).
  void Append(const std::string& utf8);
  void Backspace();

  void OnPointerClick(PointerEventData& e) override;
  void OnDeselect(BaseEventData& e) override;
  void Update() override;

 private:
  std::string Filter(const std::string& t, const std::string& existing) const;
  void Set(const std::string& t, bool notify);
  void Show();
  std::string text_;
  bool focused_ = false;
  Ref<Text> text_component_;
  Ref<Text> placeholder_;
  Ref<Graphic> placeholder_graphic_;
};

}  // namespace engine
