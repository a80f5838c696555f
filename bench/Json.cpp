/*
 * Writes JSON straight to a FILE as the calls come in, keeping only a stack of the open
 * containers. Each value first goes through Member, which uses the innermost level to choose
 * separator and indentation. Object and Array push a level, and each needs its own End.
 */
#include "bench/Json.h"

#include <math.h>

void TJsonWriter::Member(const char* key) {
  if (!Levels.empty()) {
    TLevel& level = Levels.back();
    if (level.OneLine) {
      if (!level.Empty) fputs(", ", Out);
    } else {
      fputs(level.Empty ? "\n" : ",\n", Out);
      for (size_t i = 0; i < Levels.size(); ++i) fputs("  ", Out);
    }
    level.Empty = false;
  }
  if (key) {
    Quoted(key);
    fputs(": ", Out);
  }
}

void TJsonWriter::Open(const char* key, char open, char close, bool oneLine) {
  // Must come before the push: the separator and indentation belong to the enclosing container,
  // not to the one being opened.
  Member(key);
  fputc(open, Out);
  Levels.push_back({close, oneLine || (!Levels.empty() && Levels.back().OneLine), true});
}

void TJsonWriter::Object(const char* key, bool oneLine) { Open(key, '{', '}', oneLine); }
void TJsonWriter::Array(const char* key, bool oneLine) { Open(key, '[', ']', oneLine); }

void TJsonWriter::End() {
  if (Levels.empty()) return;
  const TLevel level = Levels.back();
  // Popped before the indentation is written, so the closing bracket lines up with the line that
  // opened it. An empty container closes at once, as {} or [].
  Levels.pop_back();
  if (!level.OneLine && !level.Empty) {
    fputc('\n', Out);
    for (size_t i = 0; i < Levels.size(); ++i) fputs("  ", Out);
  }
  fputc(level.Close, Out);
  if (Levels.empty()) fputc('\n', Out);
}

void TJsonWriter::Number(const char* key, double value, int decimals) {
  Member(key);
  if (!isfinite(value))
    fputs("null", Out);
  else if (decimals < 0)
    fprintf(Out, "%g", value);
  else
    fprintf(Out, "%.*f", decimals, value);
}

void TJsonWriter::Integer(const char* key, long long value) {
  Member(key);
  fprintf(Out, "%lld", value);
}

void TJsonWriter::String(const char* key, const std::string& value) {
  Member(key);
  Quoted(value);
}

void TJsonWriter::Strings(const char* key, const std::vector<std::string>& values) {
  Array(key, true);
  for (const std::string& s : values) String(nullptr, s);
  End();
}

void TJsonWriter::Bool(const char* key, bool value) {
  Member(key);
  fputs(value ? "true" : "false", Out);
}

void TJsonWriter::Quoted(const std::string& s) {
  fputc('"', Out);
  for (const char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      fputc('\\', Out);
      fputc(c, Out);
    } else if (c == '\n') {
      fputs("\\n", Out);
    } else if (c == '\t') {
      fputs("\\t", Out);
    } else if (u < 0x20) {
      fprintf(Out, "\\u%04x", u);
    } else {
      fputc(c, Out);
    }
  }
  fputc('"', Out);
}
