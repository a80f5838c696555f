// The plain C reference of the list file figures (RawFiles.c).
#pragma once
#include <stddef.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif
// One item of the list: its three fields.
typedef struct {
  const char* Priority;
  const char* Done;
  const char* Text;
} TRawItem;

// The list file's bytes for count items (tab-separated, \t \n \r \\ escaped, CR LF), in a block of
// malloc (free it); its size in size.
char* RawFormat(const TRawItem* items, int count, size_t* size);
// Saves size bytes as path through the temporary file temp beside it: WriteFile, FlushFileBuffers,
// then ReplaceFileW (MoveFileExW for a new file). Answers nonzero on success.
int RawSaveFile(const wchar_t* path, const wchar_t* temp, const char* data, size_t size);
// Reads the file whole into a block of malloc; answers it (free it) and its size, null on failure.
char* RawLoadFile(const wchar_t* path, size_t* size);
// Splits data (size bytes, one more writable) into lines and fields in place, unescaping; answers
// the number of lines, -1 for a bad escape. The fields' starts go into a block of malloc in
// *fields (free it).
int RawParse(char* data, size_t size, char*** fields);
#ifdef __cplusplus
}
#endif
