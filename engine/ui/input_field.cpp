/*
 * Holds one line of filtered text and keeps the visible text and the placeholder in step with it.
 * Text that is set, appended or typed passes through Filter before it reaches text_; Show then
 * updates the graphics, and listeners are told last. A left click gives focus, Update reads the
 * keys while focus lasts, and Return or deselection ends the edit.
 */
#include "engine/ui/input_field.h"

#include <cctype>

#include "engine/core/engine.h"
#include "engine/text/font.h"

namespace engine {

// Returns the part of t that may follow existing, judged one code point at a time. Rejected code
// points use up no room. With DecimalNumber and existing "1.", the input "2.5a" gives "25".
std::string InputField::Filter(const std::string& t, const std::string& existing) const {
  std::string out;
  // The large constant stands for no limit. Text already at the limit leaves no room, so the loop
  // is skipped.
  int room = characterLimit > 0 ? characterLimit - font::Utf8Length(existing) : 1 << 30;
  size_t i = 0;
  while (i < t.size() && room > 0) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    // The lead byte gives the sequence length: 0xC3 shifted right by 5 is 6, so two bytes. A byte
    // matching no pattern counts as one.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A sequence cut short at the end of the input is dropped.
    if (i + len > t.size()) break;
    std::string cp = t.substr(i, len);
    i += len;
    if (cp == "\n" || cp == "\r") continue;  // one line only
    bool ok = true;
    switch (contentType) {
      case ContentType::IntegerNumber:
        ok = (len == 1 && std::isdigit(c)) || (c == '-' && existing.empty() && out.empty());
        break;
      case ContentType::DecimalNumber:
        ok = (len == 1 && std::isdigit(c)) || (c == '-' && existing.empty() && out.empty()) ||
             (c == '.' && existing.find('.') == std::string::npos &&
              out.find('.') == std::string::npos);
        break;
      case ContentType::Alphanumeric:
        ok = len == 1 && std::isalnum(c);
        break;
      default:
        break;
    }
    if (!ok) continue;
    out += cp;
    --room;
  }
  return out;
}

void InputField::Set(const std::string& t, bool notify) {
  std::string v = Filter(t, "");
  // The comparison comes after filtering, so input that filters down to the current text raises no
  // event.
  if (v == text_) {
    Show();
    return;
  }
  text_ = std::move(v);
  Show();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(const std::string& t) { Set(t, true); }
void InputField::SetTextWithoutNotify(const std::string& t) { Set(t, false); }

void InputField::Show() {
  if (Text* t = text_component_.get()) t->text = text_;
  if (Graphic* p = placeholder_graphic_.get()) p->SetEnabled(text_.empty());
}

void InputField::Append(const std::string& utf8) {
  if (readOnly) return;
  std::string add = Filter(utf8, text_);
  if (add.empty()) return;
  text_ += add;
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::Backspace() {
  if (readOnly || text_.empty()) return;
  int n = font::Utf8Length(text_);
  // Cuts a whole code point, so a multi-byte character is never left half deleted.
  text_ = font::Utf8Prefix(text_, n - 1);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  Select();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the event, so a listener that ends the edit again returns early and the event
  // is not raised twice.
  focused_ = false;
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
  if (e.button != InputButton::Left) return;
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
  Selectable::OnDeselect(e);
  DeactivateInputField();
}

void InputField::Update() {
  if (!focused_) return;
  Engine& engine = gameObject().engine();
  const InputState& in = engine.input();
  EventSystem& es = EventSystem::Of(engine);
  // Checked first, so text arriving in the same frame as Return is not added by this call.
  if (in.GetKeyDown(KeyCode::Return)) {
    DeactivateInputField();
    return;
  }
  if (in.GetKeyDown(KeyCode::Backspace)) Backspace();
  if (es.hasTextInput()) {
    std::string typed = es.TakeTypedText();
    if (!typed.empty()) Append(typed);
    // Leaving here keeps the key fallback below from entering the same characters a second time.
    return;
  }
  // Without a text source, letters, digits and space type themselves.
  bool shift = in.GetKey(KeyCode::LeftShift) || in.GetKey(KeyCode::RightShift);
  std::string typed;
  for (int k = static_cast<int>(KeyCode::A); k <= static_cast<int>(KeyCode::Z); ++k)
    if (in.GetKeyDown(static_cast<KeyCode>(k)))
      typed += static_cast<char>((shift ? 'A' : 'a') + (k - static_cast<int>(KeyCode::A)));
  for (int k = static_cast<int>(KeyCode::Alpha0); k <= static_cast<int>(KeyCode::Alpha9); ++k)
    if (in.GetKeyDown(static_cast<KeyCode>(k)))
      typed += static_cast<char>('0' + (k - static_cast<int>(KeyCode::Alpha0)));
  if (in.GetKeyDown(KeyCode::Space)) typed += ' ';
  if (!typed.empty()) Append(typed);
}

}  // namespace engine
