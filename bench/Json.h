// A small JSON writer for the benchmark's results: objects, arrays, numbers, strings and booleans,
// with the separators, indentation and string escapes done in one place.
#pragma once
#include <stdio.h>

#include <string>
#include <vector>

class TJsonWriter {
public:
  explicit TJsonWriter(FILE* out) : Out(out) {}

  // Opens an object or array as the value of key (nullptr in an array or for the document). A
  // one-line container is written on one line, and everything inside it too; others put each
  // member on a line of its own.
  void Object(const char* key = nullptr, bool oneLine = false);
  void Array(const char* key = nullptr, bool oneLine = false);
  // Closes the innermost container; after the document's own it ends the line.
  void End();

  // A number with that many decimals; decimals < 0: the shortest form (%g). Values that JSON
  // cannot hold (infinities, NaN) are written as null.
  void Number(const char* key, double value, int decimals = -1);
  void Integer(const char* key, long long value);
  void String(const char* key, const std::string& value);
  void Strings(const char* key, const std::vector<std::string>& values);  // a one-line array
  void Bool(const char* key, bool value);

private:
  struct TLevel {
    char Close;
    bool OneLine;
    bool Empty;
  };
  // The separator before a member, its indentation and its key.
  void Member(const char* key);
  void Open(const char* key, char open, char close, bool oneLine);
  void Quoted(const std::string& s);

  FILE* Out;
  std::vector<TLevel> Levels;
};
