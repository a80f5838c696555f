// The example of text and numbers (docs/text.md), compiled into text_test, which reads back what
// it shows.
#include "tests/text_example.h"

void ShowTotal(TSDIMainWindow* window, const TExpense* items, int count) {
  int64_t cents = 0;
  for (int i = 0; i < count; ++i) cents += items[i].Cents;
  TStringBuilder title;
  title.Format("Expenses: {} {}, {.2} in all", count, count == 1 ? "item" : "items", cents);
  (void)window->SetCaption(title.c_str());  // "" should the builder fail: never a cut title
}

void AddLine(TAPIListBox* list, const TExpense& item) {
  TStringBuilder line;
  AppendIsoDate(line, item.Day);
  line.Format("  {<16} {9.2}", item.What, item.Cents);
  if (!line.Failed()) (void)list->AddItem(line.c_str());
}

bool ReadAmount(const TAPIEdit* edit, int64_t& cents, const char*& why) {
  const int length = edit->GetTextLength();
  TScratch<char, 64> typed(length + 1);  // the whole text: a cut one might read as a number
  (void)edit->GetText(typed.Data, length + 1);
  const TParseError error = ParseDecimal(typed.Data, 2, cents);
  why = ParseErrorText(error);
  return error == TParseError::None;
}
