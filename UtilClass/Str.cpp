/*
 * Changes a text by swapping whole heap blocks, never by editing one in place.
 */
#include "UtilClass/Str.h"

#include <string.h>

#include "UtilClass/Memory.h"

TString& TString::operator=(TString&& other) noexcept {
  // Moving a string onto itself would otherwise free its text and leave it empty.
  if (this != &other) {
    LayerFree(Text);
    Text = other.Text;
    other.Text = nullptr;
  }
  return *this;
}

TString::~TString() { LayerFree(Text); }

void TString::Assign(const char* text) { Assign(text, text ? static_cast<int>(strlen(text)) : 0); }

void TString::Assign(const char* text, int count) {
  // Copy first: text may point into this string's own block.
  char* copy = nullptr;
  if (text && count > 0) {
    copy = static_cast<char*>(LayerAlloc(static_cast<size_t>(count) + 1));
    memcpy(copy, text, static_cast<size_t>(count));
    copy[count] = 0;
  }
  LayerFree(Text);
  Text = copy;
}

// Counted anew on each call, up to the first zero byte, even one Assign copied.
int TString::Length() const { return Text ? static_cast<int>(strlen(Text)) : 0; }
