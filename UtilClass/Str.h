// TString: an owned, zero-terminated 8-bit string.
#pragma once

// Holds its own copy of a text; an empty string holds no block. Not copyable, only movable.
class TString {
public:
  TString() = default;
  explicit TString(const char* text) { Assign(text); }
  TString(TString&& other) noexcept : Text(other.Text) { other.Text = nullptr; }
  TString& operator=(TString&& other) noexcept;
  TString(const TString&) = delete;
  TString& operator=(const TString&) = delete;
  ~TString();

  // Replaces the text with a copy of text (null means empty).
  void Assign(const char* text);
  // Replaces the text with the first count characters of text.
  void Assign(const char* text, int count);
  // The characters; "" when empty. Valid until the string changes.
  const char* c_str() const { return Text ? Text : ""; }
  int Length() const;
  bool Empty() const { return !Text || !*Text; }

private:
  char* Text = nullptr;
};
