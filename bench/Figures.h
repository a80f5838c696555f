// A section's figures, each stated once: its member in the JSON and its place in the printed
// table. A section makes one table of its figures; its print and its JSON both read that table.
#pragma once
#include <string>
#include <vector>

class TJsonWriter;

struct TFigure {
  enum TKind { Number, Integer, Flag, Text, Texts };

  std::string Key;  // its member in the JSON; empty: printed only
  TKind Kind = Number;
  double Value = 0;                // Number, Integer; Flag: nonzero for true
  std::string Word;                // Text; Flag: as printed
  std::vector<std::string> Words;  // Texts (printed with a space between them)
  int Decimals = -1;               // a Number's decimals in the JSON; -1: the shortest form

  // Printed: Before, the value in Width columns (negative: left-aligned) with Shown decimals
  // (-1: the shortest form), then After. A line of a list pads Before to the list's value column
  // and ends the line.
  bool Printed = false;
  bool ListLine = false;
  bool Signed = false;  // a sign on positive numbers too
  std::string Before;
  int Width = 0;
  int Shown = 0;
  std::string After;
  const char* Heading = nullptr;  // a column's heading (PrintHeadings)
  int Place = 0;                  // printed after the figures of lower places

  // Printed as Before, the value and After.
  TFigure& Show(const std::string& before, int width, int shown, const std::string& after = "");
  // A column of a row: a space (before, for the first column), the value in width columns.
  TFigure& Column(const char* heading, int width, int shown = 0, const char* before = " ");
  // A line of a list: "  label", padded, the value with shown decimals, note; the line's end.
  TFigure& Line(const char* label, int shown, const char* note = "");
  TFigure& At(int place);  // Place
  TFigure& WithSign();     // Signed
};

// The figures of a table (key empty: printed only), not printed until shown.
TFigure Num(const std::string& key, double value, int decimals);
TFigure Int(const std::string& key, long long value);
// Printed as shownTrue or shownFalse.
TFigure Bool(const std::string& key, bool value, const char* shownTrue, const char* shownFalse);
TFigure Str(const std::string& key, const std::string& value);
TFigure Strs(const std::string& key, const std::vector<std::string>& values);

typedef std::vector<TFigure> TFigures;

// A prose line's label in the rows' first column (32 columns), and the space after it.
std::string FirstColumn(const char* label = "");

// The printed figures, in their places; a row ends its line.
void PrintFigures(const TFigures& figures);
void PrintRow(const TFigures& figures);
// The headings of the columns of a row, as one line.
void PrintHeadings(const TFigures& row);
// The figures with a key as members of the open container; or of an object of their own.
void WriteFigures(TJsonWriter& json, const TFigures& figures);
void WriteFigures(TJsonWriter& json, const char* key, const TFigures& figures, bool oneLine = true);
