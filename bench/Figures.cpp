/*
 * Turns a section's table of figures into console text and JSON members. A factory sets a figure's
 * key, kind and value, and the chained setters then add its printed form. Both outputs read the
 * same table but pick differently: printing takes the figures that were given a printed form, the
 * JSON those with a key. A figure can therefore appear in one output, in both or in neither.
 */
#include "bench/Figures.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "bench/Json.h"

namespace {
// A list's values end in this column; its labels are padded to at least ListLabel columns.
const int ListEnd = 43;
const int ListLabel = 35;

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& s : words) out += (out.empty() ? "" : " ") + s;
  return out;
}

// Width comes from the figure itself, except on a list line, where it is worked out from the
// label's length.
void Print(const TFigure& f) {
  int width = f.Width;
  if (f.ListLine) {
    // A label that outgrows its 35 columns takes them from the value, so that the value still ends
    // in column 43. Before with 20 characters gives pad 35 and width 8; with 36 it gives pad 37
    // and width 6.
    const int pad = std::max(static_cast<int>(f.Before.size()) + 1, ListLabel);
    printf("%-*s", pad, f.Before.c_str());
    width = ListEnd - pad;
  } else {
    fputs(f.Before.c_str(), stdout);
  }
  // Integers share the path of the numbers, since both sit in Value as a double. The shortest form
  // is tested first, so a negative Shown wins over Signed.
  switch (f.Kind) {
    case TFigure::Number:
    case TFigure::Integer:
      if (f.Shown < 0)
        printf("%*g", width, f.Value);
      else if (f.Signed)
        printf("%+*.*f", width, f.Shown, f.Value);
      else
        printf("%*.*f", width, f.Shown, f.Value);
      break;
    case TFigure::Flag:
    case TFigure::Text:
      printf("%*s", width, f.Word.c_str());
      break;
    case TFigure::Texts:
      printf("%*s", width, Joined(f.Words).c_str());
      break;
  }
  fputs(f.After.c_str(), stdout);
  if (f.ListLine) fputc('\n', stdout);
}
}  // namespace

// Sets Printed, without which PrintFigures passes the figure over. The reference returned may be
// to a temporary, as in Num(...).Column(...), so the figure has to be copied within the same
// expression, as a braced TFigures does.
TFigure& TFigure::Show(const std::string& before, int width, int shown, const std::string& after) {
  Printed = true;
  Before = before;
  Width = width;
  Shown = shown;
  After = after;
  return *this;
}

TFigure& TFigure::Column(const char* heading, int width, int shown, const char* before) {
  Heading = heading;
  return Show(before, width, shown);
}

// The width of 0 is a placeholder: Print replaces it for list lines.
TFigure& TFigure::Line(const char* label, int shown, const char* note) {
  ListLine = true;
  return Show(std::string("  ") + label, 0, shown, note);
}

TFigure& TFigure::At(int place) {
  Place = place;
  return *this;
}

TFigure& TFigure::WithSign() {
  Signed = true;
  return *this;
}

// A longer label is kept whole and pushes the rest of its line to the right.
std::string FirstColumn(const char* label) {
  std::string column = label;
  if (column.size() < 32) column.resize(32, ' ');
  return column + " ";
}

TFigure Num(const std::string& key, double value, int decimals) {
  TFigure f;
  f.Key = key;
  f.Value = value;
  f.Decimals = decimals;
  return f;
}

TFigure Int(const std::string& key, long long value) {
  TFigure f;
  f.Key = key;
  f.Kind = TFigure::Integer;
  // A double holds whole numbers exactly up to 2^53; WriteFigures casts the value back for the
  // JSON.
  f.Value = static_cast<double>(value);
  return f;
}

TFigure Bool(const std::string& key, bool value, const char* shownTrue, const char* shownFalse) {
  TFigure f;
  f.Key = key;
  f.Kind = TFigure::Flag;
  f.Value = value ? 1 : 0;
  f.Word = value ? shownTrue : shownFalse;
  return f;
}

TFigure Str(const std::string& key, const std::string& value) {
  TFigure f;
  f.Key = key;
  f.Kind = TFigure::Text;
  f.Word = value;
  return f;
}

TFigure Strs(const std::string& key, const std::vector<std::string>& values) {
  TFigure f;
  f.Key = key;
  f.Kind = TFigure::Texts;
  f.Words = values;
  return f;
}

void PrintFigures(const TFigures& figures) {
  std::vector<const TFigure*> shown;
  for (const TFigure& f : figures)
    if (f.Printed) shown.push_back(&f);
  // The sort must be stable: figures of equal Place, 0 unless At was called, keep the table's
  // order. It moves pointers only, so the table and the JSON's order stay as they are.
  std::stable_sort(shown.begin(), shown.end(),
                   [](const TFigure* a, const TFigure* b) { return a->Place < b->Place; });
  for (const TFigure* f : shown) Print(*f);
}

void PrintRow(const TFigures& figures) {
  PrintFigures(figures);
  fputc('\n', stdout);
}

// Reuses each column's Before and Width, so a heading stands over its values as long as both fit
// the width.
void PrintHeadings(const TFigures& row) {
  for (const TFigure& f : row)
    if (f.Heading) printf("%s%*s", f.Before.c_str(), f.Width, f.Heading);
  fputc('\n', stdout);
}

void WriteFigures(TJsonWriter& json, const TFigures& figures) {
  for (const TFigure& f : figures) {
    // Figures without a key exist for the console alone.
    if (f.Key.empty()) continue;
    const char* key = f.Key.c_str();
    switch (f.Kind) {
      case TFigure::Number:
        json.Number(key, f.Value, f.Decimals);
        break;
      case TFigure::Integer:
        json.Integer(key, static_cast<long long>(f.Value));
        break;
      case TFigure::Flag:
        json.Bool(key, f.Value != 0);
        break;
      case TFigure::Text:
        json.String(key, f.Word);
        break;
      case TFigure::Texts:
        json.Strings(key, f.Words);
        break;
    }
  }
}

// A null key serves for the elements of an array, which have no name.
void WriteFigures(TJsonWriter& json, const char* key, const TFigures& figures, bool oneLine) {
  json.Object(key, oneLine);
  WriteFigures(json, figures);
  json.End();
}
