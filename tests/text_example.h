// The example of text and numbers (docs/text.md, tests/text_example.cpp).
#pragma once
#include "APIObjects.h"

// One expense: its day, what it was, its amount in cents.
struct TExpense {
  TDateTime Day;
  const char* What;
  int64_t Cents;
};

// "Expenses: 3 items, 123.45 in all" in the window's title.
void ShowTotal(TSDIMainWindow* window, const TExpense* items, int count);
// Adds the expense as a line in columns: "2026-12-26  Lunch                12.50".
void AddLine(TAPIListBox* list, const TExpense& item);
// The amount typed into edit, in cents; false, with the reason in why, for anything else.
bool ReadAmount(const TAPIEdit* edit, int64_t& cents, const char*& why);
