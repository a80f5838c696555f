// TString: an owned, zero-terminated 8-bit string.
#pragma once

// Holds its own copy of a text; an empty string holds no block. Not copyable, only movable.
class TString {
public:
  // An empty string.
  TString() = default;
  // A copy of text (null means empty).
  explicit TString(const char* text) { Assign(text); }
  // Take over other's block (an assigned-to string frees its own first); other is left empty.
  TString(TString&& other) noexcept : Text(other.Text) { other.Text = nullptr; }
  TString& operator=(TString&& other) noexcept;
  TString(const TString&) = delete;
  TString& operator=(const TString&) = delete;
  // Frees the block.
  ~TString();

  // Replaces the text with a copy of text (null means empty).
  void Assign(const char* text);
  // Replaces the text with the first count characters of text (none when count <= 0); text may
  // point into this string.
  void Assign(const char* text, int count);
  // The characters; "" when empty. Valid until the string changes.
  const char* c_str() const { return Text ? Text : ""; }
  // The number of characters.
  int Length() const;
  // True when the string holds no characters.
  bool Empty() const { return !Text || !*Text; }

private:
  char* Text = nullptr;
};
